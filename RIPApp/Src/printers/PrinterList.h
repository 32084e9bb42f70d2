#pragma once
// PrinterList: the single store of the configured printers, a
// ListManager<Printer> with the printing switch, shared check-outs, printed
// page counting and its file "plist.dat". Start-up makes it through the
// core's parts (PrinterParts.h) after the printer types, loads it, resets
// every printer's plug-in and hands it to the core; shut-down resets the
// plug-ins again, saves it and frees it before the types are unloaded.
//
// File: an archive (byte-order word) holding the printing switch (bool), the
// number of printers (int), then per printer in list order its id (int) and
// its record (PrinterRecord.h). Loading stops at the first record that
// cannot be read whole, with an error line; a record read whole whose
// printer cannot be built (its type or plug-in missing this time) is logged
// and passed over. Either way the file is kept beside itself before the next
// save can replace it (core/StoredListFile.h), so no printer is lost for
// good. A failed save leaves the old file whole and writes one error line
// per run of failures.
//
// Shared check-out: a printer checked out for its settings dialog gets a use
// limit of 2 (Printer::set_use_limit), so that one print pipeline may share
// that very copy (share_checkout) while the dialog is open. Each holder
// gives its use back with undo_checkout or return_checkout; the copy is
// checked in or dropped only when the last use is given back.
//
// Locks: use_lock guards shared check-outs, their return and the page
// counters; the list lock (ListManager's) guards the entries, the order and
// the listeners; each printer's own lock guards its fields. They are always
// taken in that order. The printing switch is atomic. Copies handed out are
// their callers'.
//
// Threads: the user-interface thread, the Scheduler's and the print
// pipelines'.

#include "core/CoreParts.h"
#include "core/StoredListFile.h"
#include "foundation/CriticalSection.h"
#include "foundation/ListManager.h"
#include "printers/Printer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class Archive;
struct PrinterRecord;

class PrinterList : public ListManager<Printer>, public ICorePrinterList {
public:
    PrinterList() = default;
    // Destroys what is left in the list.
    ~PrinterList() override;

    // Stores the path and reads the file (see above). A file that cannot be
    // opened or read gives one error line; the list keeps what was read and
    // the switch its value.
    void set_name_and_load(const std::wstring& path);
    void load(const std::wstring& path) override { set_name_and_load(path); }
    // Writes the file through its ".tmp" file; the old one stays unless
    // every record was written. Raises nothing.
    void save() override;
    // Tells every printer's plug-in to reset, each through a copy.
    void reset_printers() override;

    // A copy, or null when the id is not in the list.
    Printer* get_copy(int32_t id) { return get(id); }
    // The checked-out copy, or a plain copy with copy_only set when the
    // printer is checked out already. An unknown id raises the find_id error.
    Printer* find_or_default(int32_t id, bool& copy_only);
    // The checked-out copy itself when one more use of it may be taken;
    // null when the printer is not checked out, its uses are all taken, or
    // the id is unknown.
    Printer* share_checkout(int32_t id);
    // Gives the caller's use back. The last use drops the check-out (the
    // stored printer unchanged, no message); while others share the copy
    // only the caller's pointer is cleared. Misuse raises as ListManager's
    // undo_checkout does.
    void undo_checkout(int32_t id, Printer*& copy);
    // Gives back a copy the holder changed. The last use checks it in (its
    // use limit reset to 0); while others share it a copy of it is stored
    // and announced, and the check-out stays. The pointer is cleared; a copy
    // that is not the checked-out one raises the update error and is
    // destroyed.
    void return_checkout(int32_t id, Printer*& copy);
    // Removes the printer of the checked-out copy (ListManager's remove)
    // when the caller holds its only use; false, with nothing changed and
    // the copy still the caller's, while another holder still uses it. New
    // uses are the caller's to stop first (set_use_limit(0)).
    bool remove_checkout(int32_t id, Printer*& copy);
    // Adds pages to the stored printer and to its checked-out copy, so the
    // count survives the check-in; an unknown id changes nothing.
    void add_printed_pages(int32_t id, int32_t pages);

    // What start-up and shut-down ask of every list.
    void add_listener(IMessageDest* destination) override {
        ListManager<Printer>::add_listener(destination);
    }
    void remove_listeners() override { ListManager<Printer>::remove_listeners(); }
    void clear() override { ListManager<Printer>::clear(); }
    void mark_seen() override { ListManager<Printer>::mark_seen(); }
    int32_t largest_id() override;

    // What the core's services and the engine ask, from any thread.
    std::vector<int32_t> get_printer_ids() override { return get_order(); }
    bool get_printer_names(int32_t id, PrinterNames& names) override;
    bool get_printer_slots(int32_t id, PrinterSlots& slots) override;
    bool get_printing_enabled() override { return printing_enabled_.load(); }
    void set_printing_enabled(bool on) override { printing_enabled_.store(on); }
    InterfacePtr<IHvPrinter> get_printer_instance(int32_t id) override;
    int32_t get_printer_job_id(int32_t id) override;

    const std::wstring& get_path() const { return file_path_; }

private:
    // The printer count and the records after the switch.
    void load_items(Archive& archive, ListReadReport& report);
    // Adds the printer built from the record; false, with an error line,
    // when it cannot be built or added.
    bool add_from_record(int32_t stored_id, const PrinterRecord& record, ListReadReport& report);
    void log_unreadable(int32_t id, const std::wstring& why) const;

    CriticalSection use_lock_;
    std::atomic<bool> printing_enabled_{true};
    std::wstring file_path_;       // set once, by the load at start-up
    ListFileSaver saver_{0x70030}; // under the list lock
};

// The process's printer list once start-up has made it; null before and after.
PrinterList* get_the_printer_list();
