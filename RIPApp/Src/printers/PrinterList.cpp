/*
 * Keeps the configured printers in a locked list, loads and saves them through an archive file,
 * and lends out copies for editing and printing. Loading reads the printing switch, then the
 * records, and builds a printer from each record; saving writes the same order back. Shared
 * check-outs count their holders in the copy itself, and use_lock_ keeps that count in step with
 * the list entry. Queries either work on a private copy or read the stored printer briefly under
 * the list lock.
 */
#include "printers/PrinterList.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/StoredListFile.h"
#include "foundation/Archive.h"
#include "foundation/ArchiveValues.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "printers/PrinterRecord.h"

#include <exception>
#include <memory>
#include <optional>

namespace {

constexpr uint32_t unreadable_printer_text = 0x70031;

// The text of what the current exception says.
std::wstring current_failure() {
    // Rethrows the exception being handled to find its type, so this may be called only from
    // inside a catch block; elsewhere the bare throw would end the process.
    try {
        throw;
    } catch (const osl_exception& e) {
        return e.what();
    } catch (const std::exception& e) {
        return platform::from_utf8(e.what());
    }
}

} // namespace

PrinterList::~PrinterList() {
    // Frees the printers while this class's own members still exist; the base destructor runs only
    // after they are gone.
    ListManager<Printer>::clear();
}

void PrinterList::set_name_and_load(const std::wstring& path) {
    file_path_ = path;
    const bool found =
        load_stored_list(file_path_, [this](Archive& archive, ListReadReport& report) {
            bool enabled = true;
            archive >> enabled;
            // Stored before the records are read, so a failure among them does not lose the
            // switch.
            printing_enabled_.store(enabled);
            load_items(archive, report);
        });
    if (!found)
        save(); // the first start: the empty list's file
}

void PrinterList::load_items(Archive& archive, ListReadReport& report) {
    CriticalSectionLock guard(list_lock_);
    report = ListReadReport();
    int32_t count = 0;
    archive >> count;
    report.claimed = count;
    // The count comes from the file and may be damaged, so the reservation is capped; a zero or
    // negative count reserves nothing and skips the loop.
    if (count > 0)
        order_.reserve(order_.size() +
                       size_t(std::min(count, list_manager_detail::max_reserved_ids)));
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        archive >> id;
        PrinterRecord record;
        try {
            record.read(archive);
        } catch (const osl_exception&) {
            // Records carry no length: what follows a damaged one cannot be
            // found, so reading ends here and the file is kept.
            log_unreadable(id, current_failure());
            return;
        } catch (const std::exception&) {
            log_unreadable(id, current_failure());
            return;
        }
        add_from_record(id, record, report);
    }
    // Reached only when the loop has run to its end; the early returns above leave the flag as the
    // fresh report set it.
    report.cut_short = false;
}

bool PrinterList::add_from_record(int32_t stored_id, const PrinterRecord& record,
                                  ListReadReport& report) {
    // The record has already been read whole, so the archive stands at the next one and a failure
    // here costs only this printer.
    try {
        auto* printer = new Printer(record);
        // A job id read back names a job of an earlier run that no print
        // pipeline holds now; kept, it would leave the printer out of the
        // idle printers' status poll for good.
        printer->set_state(0);
        const int32_t own_id = printer->get_id();
        add(own_id, printer);
        ++report.added;
        // The entry is filed under the printer's own id. A record stored under 5 whose printer has
        // id 7 is added as 7 and reported as the pair (5, 7).
        if (own_id != stored_id)
            report.rekeyed.emplace_back(stored_id, own_id);
        return true;
    } catch (const osl_exception&) {
        log_unreadable(stored_id, current_failure());
    } catch (const std::exception&) {
        log_unreadable(stored_id, current_failure());
    }
    return false;
}

void PrinterList::log_unreadable(int32_t id, const std::wstring& why) const {
    log_error_line(format_text3(unreadable_printer_text, file_path_, std::to_wstring(id), why));
}

void PrinterList::save() {
    // Held for the whole save, so the entries and their order cannot change between records.
    CriticalSectionLock guard(list_lock_);
    // Before the load there is no file to write.
    if (file_path_.empty())
        return;
    saver_.save(file_path_, [this](Archive& archive) {
        // The switch must come first, because loading reads it before the printer count.
        archive << printing_enabled_.load();
        write(archive);
    });
}

void PrinterList::reset_printers() {
    for (const int32_t id : get_order()) {
        // A printer removed since the ids were taken gives null and is skipped. Reset runs on a
        // copy, with no list lock taken here.
        const std::unique_ptr<Printer> copy(get(id));
        if (copy)
            copy->get_plugin()->Reset();
    }
}

Printer* PrinterList::find_or_default(int32_t id, bool& copy_only) {
    copy_only = false;
    if (Printer* copy = checkout(id))
        return copy;
    copy_only = true;
    return get(id);
}

Printer* PrinterList::share_checkout(int32_t id) {
    // Both locks are held from the lookup until the use is taken, so the last holder cannot give
    // the copy back in between.
    CriticalSectionLock use_guard(use_lock_);
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end() || found->second.checked_out == nullptr)
        return nullptr;
    Printer* shared = found->second.checked_out;
    return shared->acquire_use() ? shared : nullptr;
}

void PrinterList::undo_checkout(int32_t id, Printer*& copy) {
    CriticalSectionLock use_guard(use_lock_);
    // With two uses held, the first call leaves one and only clears the caller's pointer; the
    // second leaves none and drops the check-out.
    if (copy != nullptr && !copy->release_use()) {
        copy = nullptr;
        return;
    }
    ListManager<Printer>::undo_checkout(id, copy);
}

void PrinterList::return_checkout(int32_t id, Printer*& copy) {
    CriticalSectionLock use_guard(use_lock_);
    if (copy == nullptr || copy->release_use()) {
        // Ends sharing before the check-in, so the copy does not go back into the list with a use
        // limit.
        if (copy != nullptr)
            copy->set_use_limit(0);
        checkin(id, copy);
        return;
    }
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        reject("ListManager<%s>::find_id - item %d not found", id, copy);
    if (copy != found->second.checked_out)
        reject("ListManager<%s>::update - invalid udpate, item %d", id, copy);
    // The other holders go on with the copy; the list keeps what it is now.
    auto* published = new Printer(*copy);
    // The replacement is built before the old item is deleted; if copying throws, the entry still
    // has its printer.
    delete found->second.item;
    found->second.item = published;
    copy = nullptr;
    announce<ChangeItemMessage>(id);
}

bool PrinterList::remove_checkout(int32_t id, Printer*& copy) {
    CriticalSectionLock use_guard(use_lock_);
    // One use is the caller's own, so only a count above 1 means another holder. use_lock_ stays
    // held through the removal, so share_checkout cannot add a holder meanwhile.
    if (copy != nullptr && copy->get_uses_held() > 1)
        return false;
    remove(id, &copy);
    return true;
}

void PrinterList::add_printed_pages(int32_t id, int32_t pages) {
    CriticalSectionLock use_guard(use_lock_);
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    if (found == entries_.end())
        return;
    // Both objects must be counted. If each stands at 100 and 3 pages are added, both reach 103,
    // and checking the copy in later does not bring back 100.
    found->second.item->add_print_count(pages);
    if (found->second.checked_out != nullptr)
        found->second.checked_out->add_print_count(pages);
}

int32_t PrinterList::largest_id() {
    CriticalSectionLock guard(list_lock_);
    // The entries are ordered by id, so the last key is the largest.
    return entries_.empty() ? 0 : entries_.rbegin()->first;
}

bool PrinterList::get_printer_names(int32_t id, PrinterNames& names) {
    // The plug-in is asked outside the list lock: it may ask the list back.
    const std::unique_ptr<Printer> copy(get(id));
    if (!copy)
        return false;
    names.name = copy->get_name();
    names.plugin_name = copy->get_plugin_name();
    names.type_name = copy->get_type_name();
    names.active = copy->is_active();
    return true;
}

bool PrinterList::get_printer_slots(int32_t id, PrinterSlots& slots) {
    const std::unique_ptr<Printer> copy(get(id));
    if (!copy)
        return false;
    // Cleared only once the printer is found; an unknown id leaves the caller's slots as they
    // were.
    slots = PrinterSlots{};
    for (int32_t i = 0; i < copy->get_slot_count(); ++i) {
        slots.media_types.push_back(copy->get_slot_media_type(i));
        slots.page_sizes.push_back(copy->get_slot_page_size(i));
    }
    return true;
}

InterfacePtr<IHvPrinter> PrinterList::get_printer_instance(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    // The returned pointer has its own reference, so the instance stays alive even if the printer
    // is removed afterwards.
    return found != entries_.end() ? found->second.item->get_plugin() : InterfacePtr<IHvPrinter>();
}

int32_t PrinterList::get_printer_job_id(int32_t id) {
    CriticalSectionLock guard(list_lock_);
    const auto found = entries_.find(id);
    // An idle printer and an unknown id both give 0, so callers cannot tell them apart here.
    return found != entries_.end() ? found->second.item->get_state() : 0;
}

PrinterList* get_the_printer_list() {
    // The cast gives null when the core has no list yet, or holds one of another class.
    return dynamic_cast<PrinterList*>(get_printer_list(false));
}
