/*
 * Builds an input method from a type or a stored record and passes starts, stops, settings and
 * dialogs on to its plug-in instance. Both ways of building end in connect, which fills a job
 * submission and then has the type create the instance over it, so the id and the type must be set
 * before. The plug-in's settings travel as a byte block with its length in front, written by write
 * and taken back by the reading constructor. Copies share the submission and the instance but
 * carry their own name and flags. The checks at the end are callbacks for the plug-ins' dialogs.
 */
#include "jobinput/InputMethod.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/HvPrinterPluginInfo.h"
#include "core/PrinterListAccess.h"
#include "core/contract/IHvInputMethodUI.h"
#include "foundation/ArchiveValues.h"
#include "foundation/FileNames.h"
#include "foundation/FolderPaths.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/HvJobSubmission.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/InputMethodUi.h"
#include "jobs/PrinterTypeAccess.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

// Both the version written and the lowest one accepted: a record marked 3 would be read with this
// same layout.
constexpr int32_t record_version = 2;
// Plug-in settings are read in pieces of this size, so a damaged length
// cannot allocate more than the file holds.
constexpr uint32_t settings_piece = 64 * 1024;

[[noreturn]] void unreadable() {
    throw osl_runtime_error(format_text1(199, get_text(200)));
}

std::wstring device_name_of(IPrinterTypeAccess* type) {
    return type != nullptr ? type->get_device_name() : L"";
}

// The plug-in instance of the last printer, in the list's order, of that type.
InterfacePtr<IHvPrinter> printer_instance_for(IPrinterTypeAccess* type) {
    InterfacePtr<IHvPrinter> found;
    IPrinterListAccess* printers = get_printer_list_access(false);
    if (type == nullptr || printers == nullptr)
        return found;
    const std::wstring device_name = type->get_device_name();
    for (const int32_t id : printers->get_printer_ids()) {
        PrinterNames names;
        // The search goes on after a match, so a later printer replaces an earlier one, but a
        // printer without an instance does not. If 4, 9 and 12 are of the type and 12 has no
        // instance, the result is that of 9.
        if (printers->get_printer_names(id, names) && names.type_name == device_name)
            if (InterfacePtr<IHvPrinter> instance = printers->get_printer_instance(id))
                found = instance;
    }
    return found;
}

// A printer information object with the type's PPD; none without a type.
InterfacePtr<HvObject<HvPrinterPluginInfo>> printer_info_for(IPrinterTypeAccess* type) {
    if (type == nullptr)
        return {};
    const InterfacePtr<IHvPPDInfo> parsed = type->get_ppd_info();
    if (const auto* ppd = dynamic_cast<const StdPPDInfo*>(parsed.get()))
        return InterfacePtr<HvObject<HvPrinterPluginInfo>>(
            new HvObject<HvPrinterPluginInfo>(*ppd, 0), false);
    // Reached when the type's PPD object is null or not a StdPPDInfo: the plug-in then gets an
    // information object in which just the device name is filled in.
    PPDData data;
    data.header.device_name = platform::to_utf8(type->get_device_name());
    const InterfacePtr<HvObject<StdPPDInfo>> named(new HvObject<StdPPDInfo>(std::move(data)),
                                                   false);
    return InterfacePtr<HvObject<HvPrinterPluginInfo>>(
        new HvObject<HvPrinterPluginInfo>(*named.get(), 0), false);
}

IHvPPDInfo* ppd_face(const InterfacePtr<HvObject<HvPrinterPluginInfo>>& info) {
    // The conversion goes by way of StdPPDInfo, which fixes the route to the IHvPPDInfo base. An
    // empty pointer gives null, not a shifted address.
    return info ? static_cast<IHvPPDInfo*>(static_cast<StdPPDInfo*>(info.get())) : nullptr;
}

std::vector<uint8_t> read_settings_block(IHvArchive& archive) {
    int32_t length = 0;
    archive >> length;
    if (length < 0)
        unreadable();
    std::vector<uint8_t> block;
    for (uint32_t left = static_cast<uint32_t>(length); left > 0;) {
        // A length of 150000 is read as 65536, 65536 and 18928 bytes, the block growing by one
        // piece before each read. A length of 0 skips the loop and gives an empty block.
        const uint32_t piece = std::min(left, settings_piece);
        const size_t at = block.size();
        block.resize(at + piece);
        archive.Read(block.data() + at, piece);
        left -= piece;
    }
    return block;
}

// An empty block (a damaged record) has no bytes to copy: the archive then
// refuses it as too short to hold its byte-order word.
MemArchive reading_archive(const std::vector<uint8_t>& bytes) {
    MemArchive::Block block(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.get());
    return MemArchive(std::move(block), static_cast<uint32_t>(bytes.size()));
}

std::wstring trimmed(const std::wstring& text) {
    // Only the space character is trimmed; a tab stays. With two spaces, "ab" and one space, first
    // is 2 and the last other character is at 3, so the length is 3 - 2 + 1 = 2.
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return L"";
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

} // namespace

InputMethod::InputMethod(InputMethodType& type, const JobSettings& settings,
                         const std::vector<uint8_t>& plugin_settings)
    : type_(&type) {
    // Taken before connect, which hands the id to the job submission. Without preferences the id
    // stays 0.
    if (the_prefs != nullptr)
        id_ = the_prefs->get_input_list_key();
    connect(settings, plugin_settings);
}

InputMethod::InputMethod(IHvArchive& archive) {
    int32_t version = 0;
    archive >> version;
    if (version < record_version)
        unreadable();
    std::wstring type_name;
    archive >> type_name;
    JobSettings settings;
    archive >> id_;
    settings.read(archive);
    archive >> enabled_ >> name_;
    const std::vector<uint8_t> plugin_settings = read_settings_block(archive);
    // Only now, with the whole record read: an input method whose plug-in is
    // gone must not leave the records after it out of step.
    type_ = find_input_method_type(type_name);
    if (type_ == nullptr)
        unreadable();
    connect(settings, plugin_settings);
}

// The running flag is copied along with the shared instance, so a copy can stop what the original
// started. Later changes to the flag stay in the object that made them.
InputMethod::InputMethod(const InputMethod& other)
    : id_(other.id_), enabled_(other.enabled_), running_(other.running_), name_(other.name_),
      submission_(other.submission_), type_(other.type_), instance_(other.instance_) {}

InputMethod::~InputMethod() {
    // The instance was given the submission's pointer when it was made, so it goes while the
    // submission is still held. Other copies keep their own references to both.
    instance_.release();
    submission_.release();
}

void InputMethod::connect(const JobSettings& settings,
                          const std::vector<uint8_t>& plugin_settings) {
    submission_ = InterfacePtr<HvObject<HvJobSubmission>>(new HvObject<HvJobSubmission>(), false);
    // Filled before the instance is made, so that the plug-in receives a submission that already
    // has its settings and id.
    submission_->set(settings, id_);
    IPrinterTypeAccess* printer_type = settings.get_printer_type();
    const auto info = printer_info_for(printer_type);
    const InterfacePtr<IHvPrinter> printer = printer_instance_for(printer_type);
    MemArchive archive = reading_archive(plugin_settings);
    // The printer and its information object are held here only until connect returns; a plug-in
    // that keeps using them needs references of its own.
    instance_ = InterfacePtr<IHvInputMethod>(
        type_->create_instance(submission_.get(), printer.get(), ppd_face(info), archive), false);
    // Raising here keeps the rule that a constructed input method has an instance, on which the
    // other methods rely without a null test.
    if (!instance_)
        throw osl_runtime_error(format_text1(199, type_->get_name()));
}

void InputMethod::write(IHvArchive& archive) const {
    MemArchive plugin_settings;
    // Saved to memory first, because the record needs the block's length ahead of its bytes.
    instance_->SaveSettings(plugin_settings);
    MemArchive::Block block;
    uint32_t length = 0;
    plugin_settings.detach(block, length);

    // The reading constructor expects exactly this order: version, type name, id, job settings,
    // enabled flag, name, block length, block bytes.
    archive << record_version << type_->get_name() << id_;
    get_job_settings().write(archive);
    archive << enabled_ << name_ << static_cast<int32_t>(length);
    archive.Write(block.get(), length);
}

void InputMethod::start() {
    if (running_)
        return;
    // Zero from the plug-in means success; any other value is a refusal.
    if (instance_->Start() == 0) {
        running_ = true;
        return;
    }
    // Disabled as well as not running, so that the list's next start_all passes it over instead of
    // showing the same warning again.
    enabled_ = false;
    const std::wstring text =
        fmt::sprintf(L"%s %s failed to start.", type_->get_kind_word(), type_->get_name())
            .substr(0, 1023);
    log_error_line(text);
    input_warning_box(input_main_window(), text, L"Input Method Start Error", false);
}

void InputMethod::stop() {
    if (!running_)
        return;
    // Cleared before the call, so a second stop on this object returns at once even while the
    // plug-in is still stopping.
    running_ = false;
    instance_->Stop();
}

void InputMethod::close() {
    instance_->Close();
}

std::wstring InputMethod::get_name() {
    // A null name leaves the cache empty, so the plug-in is asked again at the next call.
    if (name_.empty())
        if (const wchar_t* name = instance_->GetName())
            name_ = name;
    return name_;
}

std::wstring InputMethod::get_description() const {
    const wchar_t* description = instance_->GetDescription();
    return description != nullptr ? description : L"";
}

void InputMethod::set_name(const std::wstring& name) {
    instance_->SetName(name.c_str());
    // Clearing instead of storing the argument makes get_name fetch the name as the plug-in now
    // reports it. A record written before that holds an empty name.
    name_.clear();
}

const JobSettings& InputMethod::get_job_settings() const {
    return submission_->get_settings();
}

void InputMethod::set_job_settings(const JobSettings& settings) {
    IPrinterTypeAccess* old_type = get_job_settings().get_printer_type();
    IPrinterTypeAccess* new_type = settings.get_printer_type();
    const InterfacePtr<IHvPrinter> printer = printer_instance_for(new_type);
    // Types are compared by device name, not by pointer, and no type counts as an empty name.
    // Going from a type to none therefore also calls SetPrinter, with null for both arguments.
    if (device_name_of(old_type) != device_name_of(new_type)) {
        const auto info = printer_info_for(new_type);
        instance_->SetPrinter(printer.get(), ppd_face(info));
    }
    // Done last, because the old type above is read from the submission's present settings. Copies
    // share the submission, so they see the new settings without a check-in.
    submission_->assign_settings(settings);
}

bool InputMethod::edit(HvWindow parent, bool is_new) {
    return run_input_method_dialog(parent, *this, is_new);
}

bool InputMethod::show_plugin_settings() {
    const InterfacePtr<IHvInputMethodUI> ui(
        static_cast<IHvInputMethodUI*>(instance_->QueryInterface(IHvInputMethodUI::interface_name)),
        false);
    if (!ui)
        return false;
    if (!type_->has_feature(IHvInputMethodType::feature_settings_dialog))
        return true;
    // The folder check wins when a type reports both features; a type with neither passes a null
    // callback.
    HvCheckCallback check = nullptr;
    if (type_->has_feature(IHvInputMethodType::feature_watches_folder))
        check = validate_input_folder;
    else if (type_->has_feature(IHvInputMethodType::feature_spooler))
        check = validate_input_name;
    return ui->ShowSettingsDialog(input_main_window(), check);
}

int32_t InputMethod::show_plugin_dialog(HvWindow parent) {
    const InterfacePtr<IHvInputMethodUI> ui(
        static_cast<IHvInputMethodUI*>(instance_->QueryInterface(IHvInputMethodUI::interface_name)),
        false);
    if (!ui)
        return 0;
    // Unlike in the settings dialog, a spooler gets no name check here.
    const HvCheckCallback check = type_->has_feature(IHvInputMethodType::feature_watches_folder)
                                      ? validate_input_folder
                                      : nullptr;
    return ui->ShowDialog(1, parent, check);
}

extern "C" bool validate_input_folder(HvWindow parent, const wchar_t* folder) {
    const std::wstring path = folder != nullptr ? folder : L"";
    // A non-zero answer refuses the folder outright, whereas a folder that merely has contents can
    // still be accepted with yes. Without preferences this test is skipped.
    if (the_prefs != nullptr && the_prefs->check_folder_use(path, 0) != 0) {
        input_warning_box(parent, get_text(203), L"", false);
        return false;
    }
    if (is_folder_empty(path))
        return true;
    return input_warning_box(parent, get_text(202), L"", true) == box_yes;
}

extern "C" bool validate_input_name(HvWindow parent, const wchar_t* text) {
    const std::wstring name = trimmed(text != nullptr ? text : L"");
    if (name.empty()) {
        input_warning_box(parent, get_text(951), get_text(952), false);
        return false;
    }
    if (!has_legal_name_chars(name)) {
        input_warning_box(parent, get_text(947), get_text(948), false);
        return false;
    }
    // A plain name of 12 characters passes silently; one of 13 brings up the question. Answering
    // yes does not end the checks: the name must still be unused.
    if ((!is_plain_name(name) || name.size() > 12) &&
        input_warning_box(parent, get_text(949), get_text(950), true) != box_yes)
        return false;
    // Case is ignored, so "Queue" is refused when "queue" exists. Without an input list there is
    // nothing to compare with and the name is accepted.
    if (InputList* list = get_the_input_list(); list != nullptr && list->is_name_used(name, 0)) {
        input_warning_box(parent, format_text1(946, name), L"", false);
        return false;
    }
    return true;
}
