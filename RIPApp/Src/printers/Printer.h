#pragma once
// Printer: one configured output printer, a named instance of a printer type
// with its own plug-in instance, the media and page size loaded in each input
// slot, its page alignments, calibration intervals, print job time-out and
// counters. The printer list stores printers; everybody else works on a copy
// and gives it back to the list, or deletes it.
//
// Ownership: a printer owns its lists and one reference to its plug-in
// instance, which its copies share; the printer type is the registry's and
// outlives every printer (the list is freed before the types are unloaded).
//
// Threads: one checked-out copy may be shared by the settings dialog and a
// print pipeline (the list's share_checkout), so every field is read and
// written under the printer's own lock; it is taken innermost, after the
// list's locks, and is never held across a call into the plug-in. The type
// and the plug-in instance are set at construction and never change.
//
// Per-slot lists have slot_count entries: the PPD's input-slot count when
// the printer was made. Slot indexes are PPD indexes (find_slot_index).

#include "core/contract/HvWindow.h"
#include "core/contract/IHvPageOrder.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "core/contract/IHvPrinterConfig.h"
#include "foundation/CriticalSection.h"
#include "foundation/InterfacePtr.h"
#include "jobs/PageAlignment.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IHvArchive;
class PrinterType;
struct PrinterRecord;

class Printer {
public:
    static constexpr int32_t default_timeout = 120;
    static constexpr int32_t default_calibration_interval = 14;

    // A new printer of the type: the next id of the printer-list key
    // preference (1 without preferences), the PPD's defaults in every slot,
    // and a plug-in instance from the type. A plug-in that makes none raises
    // osl_runtime_error with catalogue text 486 (the type's device name).
    explicit Printer(PrinterType& type);
    // A working printer from its stored record (Printer_storage.cpp). Raises
    // osl_runtime_error 487 (489) when the record's type is not registered,
    // 490 (name, type name) when the plug-in makes no instance, and 0x70005
    // for a settings block too short for its byte-order word.
    explicit Printer(const PrinterRecord& record);
    // Reads a record and builds the printer from it; raises as the record's
    // read and the constructor above do.
    explicit Printer(IHvArchive& archive);
    // Copies every field but the use counts, which start at 0; the plug-in
    // instance is shared.
    Printer(const Printer& other);
    Printer& operator=(const Printer&) = delete;
    ~Printer();

    // A new copy; null when memory runs out.
    Printer* clone() const;
    // A new printer read from its record; null when memory runs out, raises
    // as the read does otherwise.
    static Printer* create_from_archive(IHvArchive& archive);

    // The record of this printer, version 7, with the plug-in's settings.
    PrinterRecord to_record() const;
    // Writes that record.
    void write(IHvArchive& archive) const;

    int32_t get_id() const { return id_; }
    // The id of the job the printer prints; 0 while it is idle.
    int32_t get_state() const;
    void set_state(int32_t job_id);
    std::wstring get_name() const;
    void set_name(const std::wstring& name);
    // The printer type's device name.
    std::wstring get_type_name() const;
    PrinterType& get_printer_type() const { return *printer_type_; }
    bool is_active() const;
    void set_active(bool active);
    int32_t get_print_count() const;
    void add_print_count(int32_t pages);
    int32_t get_timeout() const;
    // Stores the time-out and tells the plug-in.
    void set_timeout(int32_t seconds);

    // Input slots: index i below get_slot_count(), else an empty text.
    int32_t get_slot_count() const;
    std::wstring get_slot_media_type(int32_t i) const;
    std::wstring get_slot_page_size(int32_t i) const;
    // The PPD's index of the slot, -1 when the PPD lacks it.
    int32_t find_slot_index(const std::wstring& slot) const;
    // False, and nothing changed, for a slot the PPD lacks or one beyond the
    // printer's slot count.
    bool set_slot_media_type(const std::wstring& slot, const std::wstring& media_type);
    bool set_slot_page_size(const std::wstring& slot, const std::wstring& page_size);

    // The plug-in instance, with a reference.
    InterfacePtr<IHvPrinter> get_plugin() const { return plugin_; }
    std::wstring get_plugin_name() const;
    std::wstring get_plugin_type() const;
    std::wstring get_plugin_model() const;
    // The plug-in's status text; true when its code is 0.
    bool get_status(std::wstring& text) const;
    // The same text; false when the code is 3 or 4 (an error).
    bool get_status_text(std::wstring& text) const;
    bool is_ready() const;
    // The plug-in's other faces, each with a reference; empty when it has none.
    InterfacePtr<IHvPageOrder> get_page_order() const;
    InterfacePtr<IHvPageOutput> get_page_output() const;
    InterfacePtr<IHvPrinterConfig> get_config() const;
    // The plug-in's own settings dialog; false when it has none.
    bool show_plugin_settings(HvWindow parent) const;
    // Runs this copy's settings: the plug-in's own first while it is not
    // configured (a new printer whose plug-in dialog is cancelled stops
    // there), then the printer settings dialog. True when that ends with OK.
    bool edit_settings(HvWindow parent, bool new_printer, bool checked_out);

    // Shared check-out. n above 1 allows n holders (and takes the first use
    // when none is held); otherwise sharing ends.
    void set_use_limit(int32_t n);
    bool acquire_use();
    // True when no use is held any more.
    bool release_use();
    int32_t get_use_limit() const;
    int32_t get_uses_held() const;

    // Page alignments (Printer_alignments.cpp). get fills a's values for its
    // key: true on an exact match; otherwise the offsets of the newest
    // stored alignment of the slot and page size under another media type,
    // when there is one, and false. apply sends a to the plug-in and records
    // it; false for a slot the PPD lacks.
    bool get_page_alignment(PageAlignment& a) const;
    bool apply_page_alignment(const PageAlignment& a);
    PageAlignment get_slot_alignment(int32_t i) const;
    std::map<std::wstring, std::vector<PageAlignment>> get_stored_alignments() const;

    // Calibration (Printer_calibration.cpp), by media type.
    // Seconds since 1970 of the media's calibration profile; 0 unknown.
    std::time_t get_calibration_time(const std::wstring& media_type) const;
    // 99999 without a known calibration.
    long double days_since_calibration(const std::wstring& media_type) const;
    // 99 for a media type the PPD lacks.
    int32_t get_calibration_interval(const std::wstring& media_type) const;
    bool set_calibration_interval(const std::wstring& media_type, int32_t days);
    bool is_calibration_current(const std::wstring& media_type) const;
    // The media the profile records, as the PPD names it; empty when unknown.
    std::wstring get_calibration_media_text(const std::wstring& media_type) const;
    // The state the profile records; 0 when unknown.
    int32_t get_calibration_state(const std::wstring& media_type) const;
    std::vector<int32_t> get_calibration_intervals() const;

private:
    // The plug-in instance for this printer; null when the plug-in makes none.
    InterfacePtr<IHvPrinter> create_plugin_instance() const;
    // The type's input slot names in PPD order.
    std::vector<std::wstring> ppd_slot_names() const;
    // One default interval per media type of the PPD.
    std::vector<int32_t> default_intervals() const;
    // Under lock_: i names an entry of the per-slot lists.
    bool is_slot_index(int32_t i) const { return i >= 0 && i < slot_count_; }
    bool set_slot_value(const std::wstring& slot, const std::wstring& value, bool media);
    // The load's last steps (Printer_storage.cpp).
    void take_record(const PrinterRecord& record);
    void reapply_alignments(const PrinterRecord& record, bool stored_expanded);

    mutable CriticalSection lock_;
    int32_t id_ = 0;
    int32_t state_ = 0;
    std::wstring name_;
    int32_t slot_count_ = 0;
    std::vector<std::wstring> slot_media_types_;
    std::vector<std::wstring> slot_page_sizes_;
    std::map<std::wstring, std::vector<PageAlignment>> stored_alignments_;
    std::vector<PageAlignment> slot_alignments_;
    double spare_number_ = 0.0;
    std::wstring spare_text_;
    bool active_ = true;
    int32_t use_limit_ = 0;
    int32_t uses_held_ = 0;
    std::vector<int32_t> calibration_intervals_;
    int32_t print_job_timeout_ = default_timeout;
    PrinterType* printer_type_ = nullptr;
    InterfacePtr<IHvPrinter> plugin_;
    int32_t print_count_ = 0;
};
