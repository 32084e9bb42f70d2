// The printer list: its file across a restart, damaged and partly unreadable
// files that lose nothing for good, a full disk and a crash while saving,
// shared check-outs between the settings dialog and a print pipeline, and
// both using one copy from two threads.

#include "PrinterFixture.h"

#include "foundation/MemArchive.h"
#include "foundation/MessageQueue.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterList.h"
#include "printers/PrinterRecord.h"
#include "support/ByteDiff.h"
#include "support/ByteStrings.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/LogFixture.h"
#include "support/WidePath.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

using namespace printer_test;
using Strings = std::vector<std::string>;
using Ids = std::vector<int32_t>;

// Runs a PrinterList on a plist.dat in a temporary folder, with scripted plug-ins behind its
// printers. A test calls start, which loads before a file exists and then puts the queue on the
// list, fills the list with add, and compares what received takes from the queue and what reloaded
// reads from the saved file. Files the list itself would not write are built from record_of and
// list_file.
class PrinterListTest : public PrinterFixture {
protected:
    PrinterListTest() : queue_(new HvObject<MessageQueue>(100), false) {}
    ~PrinterListTest() override {
        // Members are destroyed in reverse order, so queue_ would give up its pointer before list
        // goes. Emptying both lists here lets the printers go while the queue is still held. Their
        // plug-in instances refer to the script and calls in type_object, which the base class
        // destroys later.
        list.clear();
        reloaded_.reset();
    }

    std::wstring path() const { return test_support::wide(folder / "plist.dat"); }
    std::filesystem::path file() const { return folder / "plist.dat"; }
    std::wstring damaged_copy() const { return test_support::wide(folder / "plist damaged.dat"); }

    // Loads the list where no file is yet, then listens to it.
    void start() {
        list.set_name_and_load(path());
        log.expect_new_list_file(path());
        // Listening starts after the load, so received shows just what the test itself changes.
        list.add_listener(queue_.get());
    }
    // A new printer of the test type added to the list; its id.
    int32_t add(const std::wstring& name) {
        auto* printer = new Printer(*type);
        printer->set_name(name);
        const int32_t id = printer->get_id();
        list.add(id, printer);
        return id;
    }
    // The list as the next start reads it.
    PrinterList& reloaded() {
        // A second call destroys the list the first one returned, so a reference kept from it must
        // not be used again.
        reloaded_ = std::make_unique<PrinterList>();
        reloaded_->set_name_and_load(path());
        return *reloaded_;
    }
    std::vector<std::wstring> names(PrinterList& l) {
        std::vector<std::wstring> n;
        for (const int32_t id : l.get_printer_ids()) {
            PrinterNames names;
            EXPECT_TRUE(l.get_printer_names(id, names));
            n.push_back(names.name);
        }
        return n;
    }
    // Empties the queue, so a second call shows just what came since. A message of none of the
    // three kinds is dropped without a trace, so an exact comparison says nothing about those.
    Strings received() {
        Strings seen;
        while (queue_->has_messages()) {
            std::unique_ptr<Message> m(queue_->get());
            if (auto* a = dynamic_cast<const PrinterList::AddItemMessage*>(m.get()))
                seen.push_back("add " + std::to_string(a->get_item_id()));
            else if (auto* c = dynamic_cast<const PrinterList::ChangeItemMessage*>(m.get()))
                seen.push_back("change " + std::to_string(c->get_item_id()));
            else if (auto* r = dynamic_cast<const PrinterList::RemoveItemMessage*>(m.get()))
                seen.push_back("remove " + std::to_string(r->get_item_id()));
        }
        return seen;
    }
    // Bytes of a list file: the byte-order word, the switch, the count, then
    // per printer its id and its record.
    static std::string list_file(bool printing,
                                 const std::vector<std::pair<int32_t, PrinterRecord>>& printers) {
        std::string bytes =
            test_support::hex_bytes(printing ? "01 02 03 04 FF" : "01 02 03 04 00") +
            raw(int32_t(printers.size()));
        for (const auto& [id, record] : printers) {
            // An archive starts with its own byte-order word, which puts the version at offset 4.
            // The list file has that word once, at its front, so the first four bytes of the block
            // are left out: a block of 100 bytes adds the id and 96 bytes.
            MemArchive out;
            record.write(out);
            MemArchive::Block block;
            uint32_t length = 0;
            out.detach(block, length);
            // The record's own version, which write always gives as 7.
            std::memcpy(block.get() + 4, &record.version, 4);
            bytes +=
                raw(id) + std::string(reinterpret_cast<const char*>(block.get()) + 4, length - 4);
        }
        return bytes;
    }
    static std::string raw(int32_t value) {
        return std::string(reinterpret_cast<const char*>(&value), 4);
    }
    PrinterRecord record_of(const std::wstring& name) {
        Printer printer(*type);
        printer.set_name(name);
        calls();
        return printer.to_record();
    }

    // Declared first and so destroyed last: the folder outlives both lists that use a file in it.
    test_support::TempFolder folder;
    PrinterList list;
    InterfacePtr<HvObject<MessageQueue>> queue_;
    std::unique_ptr<PrinterList> reloaded_;
};

TEST_F(PrinterListTest, TheFileFramesTheRecordsAfterThePrintingSwitch) {
    start();
    const int32_t id = add(L"Proofer");
    list.save();
    std::unique_ptr<Printer> copy(list.get_copy(id));
    MemArchive record;
    copy->write(record);
    MemArchive::Block block;
    uint32_t length = 0;
    record.detach(block, length);
    const std::string expected =
        test_support::hex_bytes("01 02 03 04 FF 01 00 00 00") +
        std::string(reinterpret_cast<const char*>(&id), 4) +
        std::string(reinterpret_cast<const char*>(block.get()) + 4, length - 4);
    EXPECT_EQ(test_support::first_difference(expected, test_support::read_bytes(file())), "");
}

TEST_F(PrinterListTest, PrintersAndTheSwitchSurviveARestart) {
    start();
    const int32_t first = add(L"First");
    const int32_t second = add(L"Second");
    list.set_printing_enabled(false);
    list.add_printed_pages(second, 7);
    {
        // Saved while it prints job 12, with Commercial A4 in the third tray.
        Printer* printing = list.checkout(second);
        ASSERT_TRUE(printing->set_slot_media_type(L"Tray2", L"Commercial"));
        ASSERT_TRUE(printing->set_slot_page_size(L"Tray2", L"A4"));
        printing->set_state(12);
        list.checkin(second, printing);
    }
    EXPECT_EQ(list.get_printer_job_id(second), 12);
    list.save();
    // One change message, from the check-in: neither counting seven pages nor setting the switch
    // reports a change to a printer.
    EXPECT_EQ(received(), (Strings{"add " + std::to_string(first), "add " + std::to_string(second),
                                   "change " + std::to_string(second)}));

    PrinterList& next = reloaded();
    EXPECT_EQ(next.get_printer_ids(), (Ids{first, second}));
    EXPECT_EQ(names(next), (std::vector<std::wstring>{L"First", L"Second"}));
    EXPECT_FALSE(next.get_printing_enabled());
    std::unique_ptr<Printer> back(next.get_copy(second));
    EXPECT_EQ(back->get_print_count(), 7);
    PrinterSlots slots;
    ASSERT_TRUE(next.get_printer_slots(second, slots));
    EXPECT_EQ(slots.media_types, (std::vector<std::wstring>{L"Plain", L"Plain", L"Commercial"}));
    EXPECT_EQ(slots.page_sizes, (std::vector<std::wstring>{L"Letter", L"Letter", L"A4"}));
    EXPECT_FALSE(next.get_printer_slots(99, slots));
    // No pipeline of this run prints the job the file names, so the printer
    // counts as idle again.
    EXPECT_EQ(next.get_printer_job_id(second), 0);
    EXPECT_EQ(next.largest_id(), second);
    EXPECT_TRUE(next.get_printer_instance(first));
    EXPECT_FALSE(next.get_printer_instance(99));
    PrinterNames none;
    EXPECT_FALSE(next.get_printer_names(99, none));

    // All scripted instances share one call list, so the notes from loading are dropped first. Two
    // resets, not four, show that next resets its own printers and not those still in list.
    calls();
    next.reset_printers();
    EXPECT_EQ(calls(), (std::vector<std::wstring>{L"reset", L"reset"}));
}

TEST_F(PrinterListTest, AnEmptyFileGivesAnEmptyListWithPrintingStopped) {
    // A list that starts without a file has printing enabled, as the FF in the first test's file
    // shows, so the false below must come from the byte 00.
    test_support::write_file(file(), list_file(false, {}));
    list.set_name_and_load(path());
    EXPECT_TRUE(list.get_printer_ids().empty());
    EXPECT_FALSE(list.get_printing_enabled());
    EXPECT_EQ(list.largest_id(), 0);
}

// A printer that cannot be made this time is left out with an error line,
// and the file is kept as it was before the next save could drop it.
TEST_F(PrinterListTest, UnreadablePrintersAreLoggedAndTheirFileIsKept) {
    // Three ways to be unreadable: no registered type has this name, version 99 is outside 1 to 7,
    // and the twin repeats an id already loaded.
    PrinterRecord gone = record_of(L"Gone");
    gone.type_name = L"Gone Press";
    PrinterRecord damaged = record_of(L"Damaged");
    damaged.version = 99;
    const PrinterRecord first = record_of(L"First");
    const PrinterRecord last = record_of(L"Last");
    PrinterRecord twin = record_of(L"Twin");
    twin.id = first.id;
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, PrinterRecord>> printers;
        std::vector<std::wstring> loaded;
        std::vector<std::wstring> errors;
    };
    // A record has no length of its own in the file. One with an unknown type can still be read to
    // its end, so the next id is found and Last loads. At version 99 the layout is unknown, the
    // next record's start cannot be found, and Last is left out although its bytes are sound.
    const Case cases[] = {
        {"a type gone in the middle: the records after it still load",
         {{first.id, first}, {gone.id, gone}, {last.id, last}},
         {L"First", L"Last"},
         {format_text3(0x70031, path(), std::to_wstring(gone.id),
                       format_text1(487, get_text(489)))}},
        {"a damaged record in the middle: reading stops there",
         {{first.id, first}, {damaged.id, damaged}, {last.id, last}},
         {L"First"},
         {format_text3(0x70031, path(), std::to_wstring(damaged.id),
                       format_text1(487, get_text(488)))}},
        {"two printers with one id: the first stays",
         {{first.id, first}, {first.id, twin}},
         {L"First"},
         {format_text3(0x70031, path(), std::to_wstring(first.id),
                       L"ListManager<class Printer>::add - item " + std::to_wstring(first.id) +
                           L" already in list")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = list_file(true, c.printers);
        test_support::write_file(file(), bytes);
        // Removes the previous round's copy, so the one compared below was made by this load.
        std::filesystem::remove(folder / "plist damaged.dat");
        PrinterList& next = reloaded();
        EXPECT_EQ(names(next), c.loaded);
        for (const std::wstring& error : c.errors)
            log.expect_error_line(error);
        // This line names the copy, which exists as soon as the load is done. It has to: the save
        // below rewrites plist.dat without the printers left out.
        log.expect_error_line(format_text2(0x70021, path(), damaged_copy()));
        EXPECT_EQ(test_support::read_bytes(folder / "plist damaged.dat"), bytes);
        next.save();
        EXPECT_EQ(test_support::read_bytes(folder / "plist damaged.dat"), bytes)
            << "the copy outlives the save";
    }
}

TEST_F(PrinterListTest, AFullDiskLeavesTheSavedFileAndIsReportedOnce) {
    script().settings = std::wstring(3000, L'x'); // the file outgrows the system log
    start();
    add(L"First");
    list.save();
    const std::string saved = test_support::read_bytes(file());
    {
        // The limit is the size of the file with one printer. Second brings another 3000
        // characters of settings, so a file with both cannot be written in full.
        test_support::FileSizeLimit full_disk(saved.size());
        ASSERT_TRUE(full_disk.active());
        add(L"Second");
        list.save();
        list.save();
    }
    // The line names the file and then the archive's own failure.
    const std::wstring marked = format_text2(0x70030, path(), L"\x1");
    const std::wstring prefix = marked.substr(0, marked.find(L'\x1'));
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::wstring& l) { return l.starts_with(prefix); }),
              1)
        << "one line for both saves";
    EXPECT_EQ(test_support::read_bytes(file()), saved);
    EXPECT_FALSE(std::filesystem::exists(folder / "plist.dat.tmp"));
    // The limit ended with the block above. A failed save leaves the list in memory alone, so
    // Second is still there to be written.
    list.save();
    EXPECT_EQ(names(reloaded()), (std::vector<std::wstring>{L"First", L"Second"}));
}

// The server killed while it writes the file: the next start reads the last
// whole file, never a part of the new one.
TEST_F(PrinterListTest, AKillDuringTheSaveLeavesTheOldFile) {
    start();
    add(L"First");
    add(L"Second");
    list.save();
    const std::string saved = test_support::read_bytes(file());
    int saves = 0;
    // The hook runs inside SaveSettings before the settings are written, so at the second call the
    // file is still incomplete. _exit ends the process at once, without destructors or flushing,
    // much as a kill would.
    script().on_save = [&saves] {
        if (++saves == 2)
            _exit(0);
    };
    add(L"Third");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        list.save();
        // Reached if the save ran to its end; 1 tells that apart from the hook's 0. _exit also
        // keeps the child out of the checks and clean-up that belong to the parent.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child died inside the save";
    // Otherwise the hook would count the parent's own save below and end the test process. It also
    // refers to a local that is gone once the test returns.
    script().on_save = nullptr;
    EXPECT_EQ(test_support::read_bytes(file()), saved);
    EXPECT_EQ(names(reloaded()), (std::vector<std::wstring>{L"First", L"Second"}));
    list.save();
    EXPECT_EQ(names(reloaded()), (std::vector<std::wstring>{L"First", L"Second", L"Third"}));
}

TEST_F(PrinterListTest, TheDialogAndAPipelineShareOneCheckout) {
    start();
    const int32_t id = add(L"Shared");
    received();
    // Both refusals are a null pointer, not an error; checkout, by contrast, raises for an unknown
    // id.
    EXPECT_EQ(list.share_checkout(id), nullptr) << "not checked out";
    EXPECT_EQ(list.share_checkout(99), nullptr);

    Printer* dialog = list.checkout(id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(list.share_checkout(id), nullptr) << "an exclusive check-out is not shared";
    // The limit belongs to the copy and counts its holders, the first included: with 2 the
    // pipeline's use fits and the next request gets null.
    dialog->set_use_limit(2);
    Printer* pipeline = list.share_checkout(id);
    EXPECT_EQ(pipeline, dialog) << "the very same copy";
    EXPECT_EQ(list.share_checkout(id), nullptr) << "no third holder";

    bool copy_only = false;
    std::unique_ptr<Printer> plain(list.find_or_default(id, copy_only));
    EXPECT_TRUE(copy_only);
    EXPECT_NE(plain.get(), dialog);

    // The pipeline prints and gives its use back: the list stores what the
    // copy is now, the dialog keeps the copy.
    list.add_printed_pages(id, 5);
    EXPECT_EQ(pipeline->get_print_count(), 5);
    // The pointer is passed by reference and comes back null, so the holder cannot go on using a
    // copy it gave up. One use remains, which is why the checkout below is refused.
    list.return_checkout(id, pipeline);
    EXPECT_EQ(pipeline, nullptr);
    EXPECT_EQ(received(), (Strings{"change " + std::to_string(id)}));
    EXPECT_EQ(list.checkout(id), nullptr) << "the dialog still holds it";
    EXPECT_EQ(dialog->get_uses_held(), 1);

    dialog->set_name(L"Renamed");
    // This was the last use, so the check-out ends: the list stores the new name and the next
    // checkout succeeds.
    list.return_checkout(id, dialog);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(received(), (Strings{"change " + std::to_string(id)}));
    std::unique_ptr<Printer> stored(list.get_copy(id));
    EXPECT_EQ(stored->get_name(), L"Renamed");
    EXPECT_EQ(stored->get_print_count(), 5) << "the pages counted survive the check-in";
    Printer* again = list.checkout(id);
    ASSERT_NE(again, nullptr);
    // The limit of 2 did not come along: a new check-out is exclusive until its holder allows
    // sharing.
    EXPECT_EQ(again->get_use_limit(), 0);
    list.undo_checkout(id, again);
}

TEST_F(PrinterListTest, UndoWhileAnotherHolderSharesOnlyClearsThePointer) {
    start();
    const int32_t id = add(L"Shared");
    Printer* dialog = list.checkout(id);
    dialog->set_use_limit(2);
    Printer* pipeline = list.share_checkout(id);
    dialog->set_name(L"Unsaved");
    // With two uses held, this gives one back and stores nothing. The unsaved name stays in the
    // dialog's hands, and undoing the last use discards it.
    list.undo_checkout(id, pipeline);
    EXPECT_EQ(pipeline, nullptr);
    EXPECT_EQ(dialog->get_name(), L"Unsaved") << "the dialog's copy lives on";
    EXPECT_EQ(list.checkout(id), nullptr);
    list.undo_checkout(id, dialog);
    EXPECT_EQ(dialog, nullptr);
    std::unique_ptr<Printer> stored(list.get_copy(id));
    EXPECT_EQ(stored->get_name(), L"Shared");
    received();
}

TEST_F(PrinterListTest, MisusedCheckoutsRaiseAndLeaveTheListAsItWas) {
    start();
    const int32_t id = add(L"Locked");
    Printer* held = list.checkout(id);
    const std::wstring n = std::to_wstring(id);
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { list.remove(id, nullptr); }),
              L"ListManager<class Printer>::remove - cannot remove locked item " + n);
    EXPECT_EQ(list.get_printer_ids(), (Ids{id}));
    // It has the same id but is not the object checked out, so returning it raises. The list
    // consumes it all the same, and a second copy is made for the undo.
    Printer* stranger = list.get_copy(id);
    EXPECT_EQ(
        test_support::expect_error<osl_logic_error>([&] { list.return_checkout(id, stranger); }),
        L"ListManager<class Printer>::update - invalid checkin, item " + n);
    EXPECT_EQ(stranger, nullptr) << "destroyed";
    stranger = list.get_copy(id);
    EXPECT_EQ(
        test_support::expect_error<osl_logic_error>([&] { list.undo_checkout(id, stranger); }),
        L"ListManager<class Printer>::undo_checkout - invalid undo_checkout, item " + n);
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { list.checkout(99); }),
              L"ListManager<class Printer>::find_id - item 99 not found");
    list.add_printed_pages(99, 3); // unknown: nothing happens
    // Passing the checked-out copy itself is what lets a locked item go; with null the same call
    // raised above.
    list.remove(id, &held);
    EXPECT_EQ(held, nullptr);
    EXPECT_TRUE(list.get_printer_ids().empty());
    received();
}

// The settings dialog edits the shared copy on one thread while a print
// pipeline counts its pages and reads it on another; the pipeline then gives
// its use back first. Without the printer's lock the fields race.
TEST_F(PrinterListTest, TwoHoldersUseTheSharedCopyAtOnce) {
    start();
    const int32_t id = add(L"Shared");
    Printer* dialog = list.checkout(id);
    dialog->set_use_limit(2);
    Printer* pipeline = list.share_checkout(id);
    ASSERT_EQ(pipeline, dialog);
    constexpr int rounds = 500;
    std::thread printing([&] {
        for (int i = 0; i < rounds; ++i) {
            // One page a round while the other thread writes the name, slots and alignments: a
            // lost increment would leave the final count below 500.
            list.add_printed_pages(id, 1);
            (void)pipeline->get_slot_media_type(0);
            (void)pipeline->get_name();
            std::unique_ptr<Printer> snapshot(pipeline->clone());
        }
        // Gives the use back from this thread, possibly while the dialog is still editing. The
        // dialog's own use keeps the copy alive.
        list.return_checkout(id, pipeline);
    });
    for (int i = 0; i < rounds; ++i) {
        dialog->set_name(L"Name " + std::to_wstring(i));
        dialog->set_slot_media_type(L"Tray1", i % 2 ? L"Commercial" : L"Plain");
        dialog->apply_page_alignment(PageAlignment(L"Tray2", L"Plain", L"A4", i, i, i, i, i + 1));
    }
    // The join comes first: then the pipeline's use is back, and the check-in below is the last
    // one and stores the final name, Name 499.
    printing.join();
    list.return_checkout(id, dialog);
    std::unique_ptr<Printer> stored(list.get_copy(id));
    EXPECT_EQ(stored->get_print_count(), rounds);
    EXPECT_EQ(stored->get_name(), L"Name " + std::to_wstring(rounds - 1));
    calls();
    received();
}

} // namespace
