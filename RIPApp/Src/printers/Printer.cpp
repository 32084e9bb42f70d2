/*
 * Keeps one printer's settings, counters and per-slot choices, and hands the talk with the device
 * to a plug-in object made through the printer type. Building a printer from a type asks it for
 * the slots, creates and checks the plug-in, then fills the per-slot lists, which run parallel:
 * index i means the same slot in each. The accessors guard settings and counters with lock_, but
 * call the plug-in with the lock released. A copy takes over the source's plug-in pointer instead
 * of creating a plug-in of its own.
 */
#include "printers/Printer.h"

#include "core/HalvionPrefs.h"
#include "core/HvPrinterPluginInfo.h"
#include "core/contract/IHvPrinterUI.h"
#include "foundation/HvObject.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterRecord.h"
#include "printers/PrinterSettingsDialog.h"
#include "printers/PrinterType.h"

#include <array>
#include <new>

namespace {

constexpr uint32_t no_instance_text = 486;
// The buffers the plug-in's texts are read into.
constexpr int32_t plugin_name_capacity = 512;
constexpr int32_t plugin_type_capacity = 32;
constexpr int32_t status_capacity = 256;
// GetStatus codes whose text reports an error.
constexpr int32_t status_error = 3;
constexpr int32_t status_failed = 4;

// The buffer starts zeroed, so a call that writes nothing gives an empty text. The last element is
// set to zero afterwards, which ends a text that filled the buffer: with N = 256 at most 255
// characters come back.
template <size_t N, class Call>
std::wstring read_text(Call call) {
    std::array<wchar_t, N> buffer{};
    call(buffer.data(), static_cast<int32_t>(N));
    buffer[N - 1] = L'\0';
    return buffer.data();
}

} // namespace

// The type is kept by address and must outlive the printer. id_ and printer_type_ are set before
// the body runs because create_plugin_instance reads both. Without preferences the id is 0.
Printer::Printer(PrinterType& type)
    : id_(the_prefs != nullptr ? the_prefs->get_print_list_key() : 0), printer_type_(&type) {
    const std::vector<std::wstring> slots = ppd_slot_names();
    slot_count_ = static_cast<int32_t>(slots.size());
    plugin_ = create_plugin_instance();
    // The methods below call plugin_ without testing it, so construction must not go on without
    // one.
    if (!plugin_)
        throw osl_runtime_error(format_text1(no_instance_text, type.get_device_name()));
    plugin_->SetTimeout(print_job_timeout_);
    const std::wstring media = type.get_default_media_type();
    const std::wstring page_size = type.get_default_page_size();
    const bool expanded = type.is_expanded();
    // Each slot adds one entry to every list, in the type's order. stored_alignments_ is keyed by
    // name instead, and the subscript alone creates the entry.
    for (const std::wstring& slot : slots) {
        slot_media_types_.push_back(media);
        slot_page_sizes_.push_back(page_size);
        slot_alignments_.emplace_back(slot, media, page_size, expanded);
        stored_alignments_[slot];
    }
    calibration_intervals_ = default_intervals();
}

// The record is read in full before the delegated constructor starts, so an exception from read
// leaves no half-built printer.
Printer::Printer(IHvArchive& archive)
    : Printer([&archive] {
          PrinterRecord record;
          record.read(archive);
          return record;
      }()) {}

// The members are assigned in the body, not in an initializer list, so that all are read under the
// source's lock as one consistent state. use_limit_ and uses_held_ are not taken over: uses held
// on the source do not count for the copy.
Printer::Printer(const Printer& other) {
    CriticalSectionLock guard(other.lock_);
    id_ = other.id_;
    state_ = other.state_;
    name_ = other.name_;
    slot_count_ = other.slot_count_;
    slot_media_types_ = other.slot_media_types_;
    slot_page_sizes_ = other.slot_page_sizes_;
    stored_alignments_ = other.stored_alignments_;
    slot_alignments_ = other.slot_alignments_;
    spare_number_ = other.spare_number_;
    spare_text_ = other.spare_text_;
    active_ = other.active_;
    calibration_intervals_ = other.calibration_intervals_;
    print_job_timeout_ = other.print_job_timeout_;
    printer_type_ = other.printer_type_;
    plugin_ = other.plugin_;
    print_count_ = other.print_count_;
}

Printer::~Printer() = default;

// Null means that memory ran out; any other exception reaches the caller, who owns the printer
// returned.
Printer* Printer::clone() const {
    try {
        return new Printer(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Printer* Printer::create_from_archive(IHvArchive& archive) {
    try {
        return new Printer(archive);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

InterfacePtr<IHvPrinter> Printer::create_plugin_instance() const {
    const InterfacePtr<IHvPPDInfo> parsed = printer_type_->get_ppd_info();
    // A bare pointer into the object that parsed holds, so parsed has to stay in scope until the
    // plug-in information is built.
    const auto* ppd = dynamic_cast<const StdPPDInfo*>(parsed.get());
    // A type always holds its parsed PPD; an empty one stands in otherwise.
    const InterfacePtr<HvObject<StdPPDInfo>> no_ppd(
        ppd != nullptr ? nullptr : new HvObject<StdPPDInfo>(), false);
    // The information object is the plug-in's to keep: the host drops its own
    // reference once the call is over.
    const InterfacePtr<HvObject<HvPrinterPluginInfo>> info(
        new HvObject<HvPrinterPluginInfo>(ppd != nullptr ? *ppd : *no_ppd.get(), id_), false);
    IHvPrinterInfo* printer_face = info->get_printer_info();
    return InterfacePtr<IHvPrinter>(printer_type_->get_type_object().CreatePrinter(printer_face),
                                    false);
}

std::vector<std::wstring> Printer::ppd_slot_names() const {
    std::vector<std::wstring> slots;
    printer_type_->get_input_slots(slots, true);
    return slots;
}

// One interval for each media type, not for each slot: three media types give three entries, all
// at the default.
std::vector<int32_t> Printer::default_intervals() const {
    std::vector<std::wstring> media_types;
    printer_type_->get_media_types(media_types);
    return std::vector<int32_t>(media_types.size(), default_calibration_interval);
}

int32_t Printer::get_state() const {
    CriticalSectionLock guard(lock_);
    return state_;
}

void Printer::set_state(int32_t job_id) {
    CriticalSectionLock guard(lock_);
    state_ = job_id;
}

std::wstring Printer::get_name() const {
    CriticalSectionLock guard(lock_);
    return name_;
}

void Printer::set_name(const std::wstring& name) {
    CriticalSectionLock guard(lock_);
    name_ = name;
}

std::wstring Printer::get_type_name() const {
    return printer_type_->get_device_name();
}

bool Printer::is_active() const {
    CriticalSectionLock guard(lock_);
    return active_;
}

void Printer::set_active(bool active) {
    CriticalSectionLock guard(lock_);
    active_ = active;
}

int32_t Printer::get_print_count() const {
    CriticalSectionLock guard(lock_);
    return print_count_;
}

// The sum is made under the lock, so two threads adding 3 and 5 pages raise the count by 8.
void Printer::add_print_count(int32_t pages) {
    CriticalSectionLock guard(lock_);
    print_count_ += pages;
}

int32_t Printer::get_timeout() const {
    CriticalSectionLock guard(lock_);
    return print_job_timeout_;
}

// The inner block ends the lock before the plug-in is called, so a slow plug-in does not hold up
// threads reading other settings.
void Printer::set_timeout(int32_t seconds) {
    {
        CriticalSectionLock guard(lock_);
        print_job_timeout_ = seconds;
    }
    plugin_->SetTimeout(seconds);
}

int32_t Printer::get_slot_count() const {
    CriticalSectionLock guard(lock_);
    return slot_count_;
}

// An index outside the slots gives an empty text, not an error.
std::wstring Printer::get_slot_media_type(int32_t i) const {
    CriticalSectionLock guard(lock_);
    return is_slot_index(i) ? slot_media_types_[size_t(i)] : std::wstring();
}

std::wstring Printer::get_slot_page_size(int32_t i) const {
    CriticalSectionLock guard(lock_);
    return is_slot_index(i) ? slot_page_sizes_[size_t(i)] : std::wstring();
}

int32_t Printer::find_slot_index(const std::wstring& slot) const {
    return printer_type_->find_input_slot(slot);
}

// The index comes from the type, while the lists were sized when the printer was built, so it is
// checked before use. A slot that fails the check gives false and changes nothing; the value
// itself is stored unchecked.
bool Printer::set_slot_value(const std::wstring& slot, const std::wstring& value, bool media) {
    const int32_t i = find_slot_index(slot);
    CriticalSectionLock guard(lock_);
    if (!is_slot_index(i))
        return false;
    (media ? slot_media_types_ : slot_page_sizes_)[size_t(i)] = value;
    return true;
}

bool Printer::set_slot_media_type(const std::wstring& slot, const std::wstring& media_type) {
    return set_slot_value(slot, media_type, true);
}

bool Printer::set_slot_page_size(const std::wstring& slot, const std::wstring& page_size) {
    return set_slot_value(slot, page_size, false);
}

std::wstring Printer::get_plugin_name() const {
    return read_text<plugin_name_capacity>(
        [this](wchar_t* b, int32_t n) { plugin_->GetName(b, n); });
}

std::wstring Printer::get_plugin_type() const {
    return read_text<plugin_type_capacity>(
        [this](wchar_t* b, int32_t n) { plugin_->GetTypeName(b, n); });
}

std::wstring Printer::get_plugin_model() const {
    return read_text<plugin_type_capacity>(
        [this](wchar_t* b, int32_t n) { plugin_->GetModelName(b, n); });
}

// True for code 0 alone, whereas get_status_text refuses only the two error codes: a code of 1
// gives false here and true there. Both fill text whatever the code.
bool Printer::get_status(std::wstring& text) const {
    int32_t code = 0;
    text =
        read_text<status_capacity>([&](wchar_t* b, int32_t n) { code = plugin_->GetStatus(b, n); });
    return code == 0;
}

bool Printer::get_status_text(std::wstring& text) const {
    int32_t code = 0;
    text =
        read_text<status_capacity>([&](wchar_t* b, int32_t n) { code = plugin_->GetStatus(b, n); });
    return code != status_error && code != status_failed;
}

bool Printer::is_ready() const {
    return plugin_->IsBusy() == 0;
}

InterfacePtr<IHvPageOrder> Printer::get_page_order() const {
    return plugin_.query<IHvPageOrder>();
}

InterfacePtr<IHvPageOutput> Printer::get_page_output() const {
    return plugin_.query<IHvPageOutput>();
}

InterfacePtr<IHvPrinterConfig> Printer::get_config() const {
    return plugin_.query<IHvPrinterConfig>();
}

// False both when the plug-in offers no settings interface and when its dialog returns 0.
bool Printer::show_plugin_settings(HvWindow parent) const {
    const InterfacePtr<IHvPrinterUI> ui = plugin_.query<IHvPrinterUI>();
    return ui && ui->ShowSettingsDialog(parent) != 0;
}

// The plug-in's own dialog comes first, and only while the plug-in is not configured. If that
// dialog fails, a new printer is given up, but an existing one still goes on to the host's dialog.
bool Printer::edit_settings(HvWindow parent, bool new_printer, bool checked_out) {
    if (!plugin_->IsConfigured() && !show_plugin_settings(parent) && new_printer)
        return false;
    return run_printer_settings_dialog(parent, new_printer, *this, checked_out);
}

// A limit above 1 also takes the first use if none is held: after set_use_limit(3) two more
// acquire_use calls succeed and the next fails. acquire_use enters lock_ again on the same thread,
// so the lock must be recursive.
void Printer::set_use_limit(int32_t n) {
    CriticalSectionLock guard(lock_);
    if (n > 1) {
        use_limit_ = n;
        if (uses_held_ == 0)
            acquire_use();
    } else {
        // A limit of 1 or less is stored as 0, with which acquire_use refuses every call. Uses
        // already held stay counted until released.
        use_limit_ = 0;
    }
}

bool Printer::acquire_use() {
    CriticalSectionLock guard(lock_);
    // Held uses may exceed a limit lowered later: with 4 held and a limit of 2, three releases are
    // needed before this succeeds again.
    if (uses_held_ >= use_limit_)
        return false;
    ++uses_held_;
    return true;
}

// True when no use is left, which includes a call made when none was held; the count does not go
// below 0.
bool Printer::release_use() {
    CriticalSectionLock guard(lock_);
    if (uses_held_ > 0)
        --uses_held_;
    return uses_held_ == 0;
}

int32_t Printer::get_use_limit() const {
    CriticalSectionLock guard(lock_);
    return use_limit_;
}

int32_t Printer::get_uses_held() const {
    CriticalSectionLock guard(lock_);
    return uses_held_;
}

std::vector<int32_t> Printer::get_calibration_intervals() const {
    CriticalSectionLock guard(lock_);
    return calibration_intervals_;
}
