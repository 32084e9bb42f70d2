// Loading, saving and defaults of the preferences, in the orders the stored
// values are read and written.
#include "core/HalvionPrefs.h"

#include "core/CRoles.h"
#include "core/RandomSource.h"
#include "core/RolesValue.h"
#include "core/WinHVPrefImp.h"
#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"

namespace {

// The cast gives the signed length handed to CRoles::format; write_roles sizes its stack buffer
// with the same number, so the two cannot differ.
constexpr int32_t roles_buffer_chars = static_cast<int32_t>(roles_value::max_record_chars);

} // namespace

// A value that is absent, or cannot be asked for because storage_ is null, becomes the fallback
// and has its bit marked, so that a later save writes the default out. With RIPedFilesDays
// missing, the member becomes 14 and save stores 14. A value that is found marks nothing.
void HalvionPrefs::read_int(const wchar_t* key, std::atomic<int32_t>& member, int32_t fallback,
                            Bit bit) {
    int32_t value = 0;
    if (storage_ && storage_->get_int(key, value)) {
        member = value;
    } else {
        member = fallback;
        mark_dirty(bit);
    }
}

// Follows the fallback rule of read_int. Booleans are stored as integers and anything other than 0
// counts as true: a stored 5 reads as true and stays 5 in the storage until the bit is dirty, when
// save writes 1.
void HalvionPrefs::read_bool(const wchar_t* key, std::atomic<bool>& member, bool fallback,
                             Bit bit) {
    int32_t value = 0;
    if (storage_ && storage_->get_int(key, value)) {
        member = value != 0;
    } else {
        member = fallback;
        mark_dirty(bit);
    }
}

// Two sources are read. The numbers and switches come from storage_, which may be null, and take
// part in the dirty set. The list counters, file paths and texts come through hv_storage() and
// mark no bit.
void HalvionPrefs::load() {
    read_int(L"DisplayUnits", display_units_, 1, bit_display_units);
    read_bool(L"KeepSpooledFiles", keep_spooled_files_, false, bit_keep_spooled_files);
    read_int(L"RIPedFilesDays", riped_files_days_, 14, bit_riped_files_days);
    read_int(L"RIPedFilesSpace", riped_files_space_, 2000, bit_riped_files_space);
    read_int(L"SpooledFilesDays", spooled_files_days_, 14, bit_spooled_files_days);
    read_int(L"SpooledFilesSpace", spooled_files_space_, 2000, bit_spooled_files_space);
    read_bool(L"UnattendedOperation", unattended_operation_, false, bit_unattended_operation);

    WinHVPrefImp& storage = hv_storage();
    {
        CriticalSectionLock guard(lock_);
        // A missing counter starts at 1. Since no bit is marked for it, the 1 exists only in
        // memory as far as this code goes; save does not write these keys.
        for (auto [key, counter] : {std::pair{L"JobArchiveListKey", &job_archive_list_key_},
                                    std::pair{L"JobListKey", &job_list_key_},
                                    std::pair{L"PrintListKey", &print_list_key_},
                                    std::pair{L"InputListKey", &input_list_key_}}) {
            int32_t value = 0;
            *counter = storage.get_int(key, value) ? value : 1;
        }

        const std::wstring configuration = storage.resolve_relative(L"Configuration");
        create_folder(configuration);
        // The file paths are not preferences of their own: each load rebuilds them, starting from
        // a copy of the configuration folder and adding the file name to it.
        for (auto [name, path] :
             {std::pair{L"jlist.dat", &job_list_file_},
              std::pair{L"plist.dat", &printer_list_file_},
              std::pair{L"ilist.dat", &input_list_file_}, std::pair{L"jlog.txt", &job_log_file_},
              std::pair{L"slog.txt", &system_log_file_}}) {
            *path = configuration;
            append_to_path(*path, name);
        }

        last_color_library_ = storage.get_string(L"LastColorLibrary");
        last_device_link_ = storage.get_string(L"LastDeviceLink");
        language_ = storage.get_string(L"LanguagePreference");
        last_color_tweak_ = storage.get_string(L"LastColorTweak");
        last_user_job_set_ = storage.get_string(L"LastUserJobSet");
    }

    read_int(L"AutoConvert", auto_convert_, 0, bit_auto_convert);
    read_bool(L"UseBestMedia", use_best_media_, false, bit_use_best_media);
    read_bool(L"UseCIDFonts", use_cid_fonts_, false, bit_use_cid_fonts);
    read_int(L"CPSIInitialAllocation", cpsi_initial_allocation_, 40, bit_cpsi_initial_allocation);
    read_int(L"CPSIIncrementalAllocation", cpsi_incremental_allocation_, 0,
             bit_cpsi_incremental_allocation);
    read_int(L"CPSIRasterBufferSize", cpsi_raster_buffer_size_, 4, bit_cpsi_raster_buffer_size);
    read_bool(L"RippingFlag", ripping_flag_, true, bit_ripping_flag);
    read_bool(L"IndividualSeps", individual_seps_, false, bit_individual_seps);
    read_int(L"QueueItems", queue_items_, 40, bit_queue_items);
    // The fallback is 65535, the low 16 bits all set, which is still a positive int32_t.
    read_int(L"JobSlugSetup", job_slug_setup_, 0xFFFF, bit_job_slug_setup);

    read_roles();
}

// "Roles" and its marker "SpooledFilesStorage" must agree: both absent, or
// both present with the marker not 0. Anything else marks the record damaged,
// and the server refuses to start until they agree again.
void HalvionPrefs::read_roles() {
    CRoles& roles = get_roles();
    // Roles that were already read stay as they are, so a second load does not replace them in
    // memory. Without storage_ there is nothing to compare, so that case is not counted as damage.
    if (roles.is_read() || !storage_)
        return;
    const std::wstring digits = storage_->get_string(L"Roles");
    int32_t marker = 0;
    const bool has_marker = storage_->get_int(L"SpooledFilesStorage", marker);
    // Neither digits nor marker means that no roles were stored, and the roles stay untouched. A
    // marker without digits, even a marker of 0, means that the record has gone missing.
    if (digits.empty()) {
        if (has_marker)
            roles.set_damaged(true);
        return;
    }
    // The digits are not decoded in this case, so no role is taken from a record whose marker
    // disagrees with it.
    if (!has_marker || marker == 0) {
        roles.set_damaged(true);
        return;
    }
    // A record holding passwords in the clear is rewritten with verifiers by
    // the commit of load_all; bit 0 belongs to no preference and asks for it.
    if (const auto record = roles_value::decode(digits);
        record && roles.parse(record->c_str()) && roles.is_changed())
        mark_dirty(0);
}

void HalvionPrefs::write_roles() {
    CRoles& roles = get_roles();
    // Damaged roles must not be written: that would store a matching pair, and the next read_roles
    // could no longer see the damage.
    if (!roles.is_changed() || roles.is_damaged() || !storage_)
        return;
    wchar_t buffer[roles_buffer_chars];
    if (roles.format(buffer, roles_buffer_chars) <= 0)
        return;
    const std::wstring digits = roles_value::encode(buffer, random_source());
    // An empty text must not reach the storage. Beside a marker from an earlier save it would read
    // back as a missing record, and read_roles would mark the roles damaged.
    if (digits.empty())
        return;
    // The two values are only valid together, so a change to one write needs the other. The marker
    // must not be 0, which read_roles takes for damage.
    storage_->set_string(L"Roles", digits);
    storage_->set_int(L"SpooledFilesStorage", roles_marker);
}

void HalvionPrefs::save() {
    if (!storage_)
        return;
    // One snapshot decides for the whole call; a bit marked after this line is not seen by the
    // writes below.
    const uint32_t dirty = get_dirty_set();
    // Bit n is tested with the mask 1 << n, so bit 3 tests 8. A preference whose bit is clear
    // keeps its stored value untouched.
    const auto write = [&](const wchar_t* key, int32_t value, Bit bit) {
        if (dirty & (uint32_t{1} << bit))
            storage_->set_int(key, value);
    };
    write(L"DisplayUnits", display_units_, bit_display_units);
    write(L"UnattendedOperation", unattended_operation_, bit_unattended_operation);
    write(L"KeepSpooledFiles", keep_spooled_files_, bit_keep_spooled_files);
    write(L"RIPedFilesDays", riped_files_days_, bit_riped_files_days);
    write(L"RIPedFilesSpace", riped_files_space_, bit_riped_files_space);
    write(L"SpooledFilesDays", spooled_files_days_, bit_spooled_files_days);
    write(L"SpooledFilesSpace", spooled_files_space_, bit_spooled_files_space);
    write(L"RippingFlag", ripping_flag_, bit_ripping_flag);
    write(L"IndividualSeps", individual_seps_, bit_individual_seps);
    write(L"CPSIInitialAllocation", cpsi_initial_allocation_, bit_cpsi_initial_allocation);
    write(L"CPSIIncrementalAllocation", cpsi_incremental_allocation_,
          bit_cpsi_incremental_allocation);
    write(L"CPSIRasterBufferSize", cpsi_raster_buffer_size_, bit_cpsi_raster_buffer_size);
    write(L"QueueItems", queue_items_, bit_queue_items);
    write(L"JobSlugSetup", job_slug_setup_, bit_job_slug_setup);
    write(L"AutoConvert", auto_convert_, bit_auto_convert);
    write(L"UseBestMedia", use_best_media_, bit_use_best_media);
    write(L"UseCIDFonts", use_cid_fonts_, bit_use_cid_fonts);
    // Called whatever the dirty set holds, because the roles carry a changed flag of their own.
    write_roles();
}

// The numbers and switches repeat the fallbacks given in load; a default changed in one place must
// be changed in the other.
void HalvionPrefs::set_defaults() {
    display_units_ = 1;
    keep_spooled_files_ = false;
    riped_files_days_ = 14;
    riped_files_space_ = 2000;
    spooled_files_days_ = 14;
    spooled_files_space_ = 2000;
    unattended_operation_ = false;
    ripping_flag_ = true;
    individual_seps_ = false;
    queue_items_ = 40;
    job_slug_setup_ = 0xFFFF;
    auto_convert_ = 0;
    use_best_media_ = false;
    use_cid_fonts_ = false;
    // The interpreter's memory settings keep their values.
    CriticalSectionLock guard(lock_);
    // The lock is held to the end of the function, since load sets these members under it too. The
    // file paths are not reset.
    job_archive_list_key_ = job_list_key_ = print_list_key_ = input_list_key_ = 1;
    last_color_library_.clear();
    last_device_link_.clear();
    last_color_tweak_.clear();
    language_ = L"English";
    last_user_job_set_.clear();
}
