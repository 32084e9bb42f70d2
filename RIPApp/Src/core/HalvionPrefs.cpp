/*
 * Holds the running server's preferences in memory and keeps them in step with their stored
 * values. The first initialize attaches the storage and loads from it, so it has to come before
 * the values are of use. Strings and id counters are read and changed under one lock, and the
 * operations here that change them write the new value through to the storage before the lock is
 * released. Texts shown for unset choices and display units come from the text catalogue and are
 * kept in statics, as is the answer about the proofing add-on.
 */
#include "core/HalvionPrefs.h"

#include "core/WinHVPrefImp.h"
#include "foundation/FileUtilities.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/RegistryStore.h"
#include "platform/Unicode.h"

#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

HalvionPrefs* the_prefs = nullptr;

namespace {

// Separate from the object's lock because the getters of these texts are static and have no object
// to lock.
std::mutex shared_texts_mutex;
std::wstring unset_choice_text;
std::wstring uncorrected_text;

} // namespace

HalvionPrefs::HalvionPrefs() {
    // Thrown before the assignment, so a failed second construction leaves the pointer on the
    // first object; the destructor does not run for it either.
    if (the_prefs != nullptr)
        throw std::logic_error("Can't create a second instance of HalvionPrefs.");
    the_prefs = this;
}

HalvionPrefs::~HalvionPrefs() {
    if (the_prefs == this)
        the_prefs = nullptr;
}

bool HalvionPrefs::initialize(const wchar_t* base_path) {
    {
        // Ahead of the initialized_ test, so a repeated call still fetches the texts afresh.
        std::lock_guard lock(shared_texts_mutex);
        unset_choice_text = get_text(612);
        uncorrected_text = get_text(614);
    }
    if (initialized_)
        return true;
    // The storage has to be in place before the load reads from it. The flag is set last, so when
    // either step throws, the next call tries both again.
    set_storage(std::make_unique<WinHVPrefImp>(base_path));
    load_all();
    initialized_ = true;
    return true;
}

std::wstring HalvionPrefs::get_unset_choice_text() {
    std::lock_guard lock(shared_texts_mutex);
    return unset_choice_text;
}

std::wstring HalvionPrefs::get_uncorrected_text() {
    std::lock_guard lock(shared_texts_mutex);
    return uncorrected_text;
}

WinHVPrefImp& HalvionPrefs::hv_storage() {
    // The cast gives null both for a missing storage and for one of another class, so one test
    // covers the two.
    auto* storage = dynamic_cast<WinHVPrefImp*>(get_storage());
    if (storage == nullptr)
        throw osl_logic_error(L"HalvionPrefs: the preferences have no registry storage.");
    return *storage;
}

// Takes a reference and copies it only once the lock is held; the copy is complete before the
// guard lets go.
std::wstring HalvionPrefs::locked_copy(const std::wstring& member) {
    CriticalSectionLock guard(lock_);
    return member;
}

std::wstring HalvionPrefs::get_job_list_file() {
    return locked_copy(job_list_file_);
}
std::wstring HalvionPrefs::get_printer_list_file() {
    return locked_copy(printer_list_file_);
}
std::wstring HalvionPrefs::get_input_list_file() {
    return locked_copy(input_list_file_);
}
std::wstring HalvionPrefs::get_job_log_file() {
    return locked_copy(job_log_file_);
}
std::wstring HalvionPrefs::get_system_log_file() {
    return locked_copy(system_log_file_);
}
std::wstring HalvionPrefs::get_last_color_library() {
    return locked_copy(last_color_library_);
}
std::wstring HalvionPrefs::get_language() {
    return locked_copy(language_);
}
std::wstring HalvionPrefs::get_last_color_tweak() {
    return locked_copy(last_color_tweak_);
}
std::wstring HalvionPrefs::get_last_user_job_set() {
    return locked_copy(last_user_job_set_);
}
std::wstring HalvionPrefs::get_last_device_link() {
    return locked_copy(last_device_link_);
}

void HalvionPrefs::set_string_at_once(std::wstring& member, const wchar_t* key,
                                      const std::wstring& text) {
    // One lock spans both steps, so two threads setting the same string leave the same text in
    // memory and in the storage. Without a storage only the member changes.
    CriticalSectionLock guard(lock_);
    member = text;
    if (storage_)
        storage_->set_string(key, text);
}

void HalvionPrefs::set_last_color_library(const std::wstring& text) {
    set_string_at_once(last_color_library_, L"LastColorLibrary", text);
}
void HalvionPrefs::set_language(const std::wstring& text) {
    set_string_at_once(language_, L"LanguagePreference", text);
}
void HalvionPrefs::set_last_color_tweak(const std::wstring& text) {
    set_string_at_once(last_color_tweak_, L"LastColorTweak", text);
}

// Keeps new ids clear of one already in use. With the counter at 5, id 4 changes nothing, while id
// 7 makes it 8 and next_id then answers 9.
void HalvionPrefs::raise_counter(int32_t& counter, const wchar_t* key, int32_t id) {
    CriticalSectionLock guard(lock_);
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(counter))
        return;
    counter = static_cast<int32_t>(static_cast<uint32_t>(id) + 1);
    if (storage_)
        storage_->set_int(key, counter);
}

int32_t HalvionPrefs::next_id(int32_t& counter, const wchar_t* key) {
    CriticalSectionLock guard(lock_);
    // Added as unsigned because signed overflow is undefined; past 2147483647 the counter wraps to
    // the lowest negative value.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1);
    if (storage_)
        storage_->set_int(key, counter);
    return counter;
}

void HalvionPrefs::set_job_list_key(int32_t id) {
    raise_counter(job_list_key_, L"JobListKey", id);
}
void HalvionPrefs::set_print_list_key(int32_t id) {
    raise_counter(print_list_key_, L"PrintListKey", id);
}
void HalvionPrefs::set_input_list_key(int32_t id) {
    raise_counter(input_list_key_, L"InputListKey", id);
}
int32_t HalvionPrefs::get_job_list_key() {
    return next_id(job_list_key_, L"JobListKey");
}
int32_t HalvionPrefs::get_print_list_key() {
    return next_id(print_list_key_, L"PrintListKey");
}
int32_t HalvionPrefs::get_input_list_key() {
    return next_id(input_list_key_, L"InputListKey");
}
int32_t HalvionPrefs::get_job_archive_list_key() {
    return next_id(job_archive_list_key_, L"JobArchiveListKey");
}

const std::vector<std::wstring>& HalvionPrefs::get_display_unit_names() {
    // Built once per run, so unlike the two shared texts these names do not change with a later
    // initialize.
    static const std::vector<std::wstring> names = [] {
        std::vector<std::wstring> texts;
        get_text_range(633, 3, texts);
        return texts;
    }();
    return names;
}

std::wstring HalvionPrefs::get_display_unit_name(int32_t index) {
    const auto& names = get_display_unit_names();
    // Testing for below 1 first keeps a negative index from turning into a huge size_t.
    if (index < 1 || static_cast<size_t>(index) > names.size())
        return L" ";
    return names[static_cast<size_t>(index) - 1];
}

std::wstring HalvionPrefs::get_display_units_name() const {
    return get_display_unit_name(display_units_);
}

void HalvionPrefs::set_display_units_by_name(const std::wstring& name) {
    mark_dirty(bit_display_units);
    // Stands when no name matches. The comparison is exact, and a match on the second name (i = 1)
    // stores 2.
    display_units_ = 1;
    const auto& names = get_display_unit_names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            display_units_ = static_cast<int32_t>(i + 1);
            break;
        }
    }
}

std::wstring HalvionPrefs::get_user_name() {
    // The account of the effective user id comes first; the environment variable serves only when
    // there is no such entry, and without either the name is empty.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return platform::from_utf8(entry->pw_name);
    if (const char* user = std::getenv("USER"))
        return platform::from_utf8(user);
    return {};
}

bool HalvionPrefs::is_varl_proofing_installed() {
    static const bool installed = [] {
        // The add-on's installer writes its folder here; a value longer than
        // 260 bytes is not one it writes.
        constexpr size_t max_value_bytes = 260;
        try {
            auto store = platform::RegistryStore::process_store();
            const auto key = store->find_key(platform::HKEY_LOCAL_MACHINE,
                                             L"Software\\Brenlow Vistrel Graphics\\VarlProofing");
            if (key == 0)
                return false;
            const auto value = store->get_value(key, L"Path");
            if (!value || value->type != platform::REG_SZ || value->data.size() > max_value_bytes)
                return false;
            std::u16string units =
                platform::utf16_from_bytes(value->data, platform::ByteOrder::little_endian);
            // Cuts at the first terminator: three units ending in a zero become two. Without a
            // terminator find answers npos, and min keeps the full length.
            units.resize(std::min(units.size(), units.find(u'\0')));
            // The path must also exist, so a value left behind after its folder is gone does not
            // count as installed.
            return !units.empty() && file_exists(platform::from_utf16(units));
        } catch (const platform::RegistryError&) {
            return false;
        }
    }();
    return installed;
}
