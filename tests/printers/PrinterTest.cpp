// A printer made from its type, copied, shared and talking to its plug-in;
// and a printer built again from each version of its stored record.

#include "PrinterFixture.h"

#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterRecord.h"
#include "printers/PrinterSettingsDialog.h"
#include "support/ByteDiff.h"
#include "support/ExpectError.h"
#include "support/MemArchiveCopy.h"

#include <memory>

namespace {

using namespace printer_test;
using Texts = std::vector<std::wstring>;

// Drives a printer over a scripted plug-in and checks three things: what the printer answers, what
// it tells the plug-in, and what its stored record keeps. Printers are made from the fixture's
// type or from a record; calls() hands over the texts the plug-in has logged and empties the log,
// so a test calls it once to drop the noise of its set-up and again to read what matters. Record
// tests start from stored(), change a field, send the record through the bytes of its version with
// reread() and build a printer from the result.
std::string bytes_of(const PrinterRecord& record) {
    MemArchive out;
    record.write(out);
    MemArchive::Block block;
    uint32_t length = 0;
    out.detach(block, length);
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

class PrinterTest : public PrinterFixture {
protected:
    // A record of the test type as an older server wrote it: the items its
    // version holds, the plug-in's settings a memory archive's.
    PrinterRecord stored(int32_t version) {
        // A real printer supplies the values, so a test changes just the field it is about. Making
        // it logs "timeout 120", which the next line drops so that the log a test reads later
        // starts with the loaded printer.
        Printer made(*type);
        calls();
        PrinterRecord r = made.to_record();
        r.version = version;
        r.name = L"Stored";
        // The later fields are optional, and a version lacks those added after it. Version 4, for
        // example, keeps the intervals and the slot alignments and loses the stored alignments,
        // the expanded flag and the timeout.
        if (version < 3)
            r.calibration_intervals.reset();
        if (version < 4)
            r.slot_alignments.reset();
        if (version < 5)
            r.stored_alignments.reset();
        if (version < 6)
            r.expanded.reset();
        if (version < 7)
            r.print_job_timeout.reset();
        return r;
    }
    // The record as that version's bytes, read back.
    PrinterRecord reread(const PrinterRecord& r) {
        // The bytes come from the writer below and not from PrinterRecord::write, so read() is
        // held to a layout that is spelled out here field by field.
        MemArchive out;
        write_as_version(out, r);
        MemArchive in = test_support::reading_copy(out);
        PrinterRecord back;
        back.read(in);
        return back;
    }
    // Writes the record in its own version's layout.
    static void write_as_version(IHvArchive& a, const PrinterRecord& r) {
        // The order of these writes is the format itself: nothing in the bytes names a field, so
        // moving one would shift the ones after it. The version goes first because the layout of
        // the rest depends on it.
        a << r.version << r.type_name << r.id << r.state << r.name << r.slot_count;
        a << int32_t(r.slot_media_types.size());
        for (const auto& t : r.slot_media_types)
            a << t;
        a << int32_t(r.slot_page_sizes.size());
        for (const auto& t : r.slot_page_sizes)
            a << t;
        a << r.spare_number << r.spare_text << r.active << r.print_count;
        // Versions 1 and 2 hold two numbers at the place where version 3 and later put the list of
        // intervals.
        if (r.version <= 2)
            a << int32_t(0) << int32_t(0);
        // From here on the optional fields are read without a check. That holds because stored()
        // resets a field just for versions below the one tested here; raising r.version afterwards
        // would read an empty optional.
        if (r.version >= 3) {
            a << int32_t(r.calibration_intervals->size());
            for (int32_t d : *r.calibration_intervals)
                a << d;
        }
        // No count is written before these, unlike the stored alignments below, so their number
        // has to follow from what the record already holds.
        if (r.version >= 4)
            for (const auto& al : *r.slot_alignments)
                al.write(a);
        if (r.version >= 5) {
            a << int32_t(r.stored_alignments->size());
            for (const auto& al : *r.stored_alignments)
                al.write(a);
        }
        if (r.version >= 6)
            a << *r.expanded;
        if (r.version >= 7)
            a << *r.print_job_timeout;
        // The plug-in's settings are a length and then raw bytes, since their content is the
        // plug-in's own and the record does not look into it.
        a << int32_t(r.plugin_settings.size());
        a.Write(r.plugin_settings.data(), uint32_t(r.plugin_settings.size()));
    }
};

TEST_F(PrinterTest, ANewPrinterTakesThePPDsDefaultsInEverySlot) {
    // Read before the printer is made, because making it moves the key on.
    const int32_t key_before = prefs.get_print_list_key();
    Printer printer(*type);
    EXPECT_EQ(printer.get_id(), key_before + 1) << "the key preference gives the id";
    // A new printer sends the timeout and no alignments; a loaded one sends its alignments too, as
    // the record tests show.
    EXPECT_EQ(calls(), (Texts{L"timeout 120"}));
    EXPECT_EQ(type_object->created, 1);
    EXPECT_EQ(printer.get_slot_count(), 3);
    EXPECT_TRUE(printer.is_active());
    EXPECT_EQ(printer.get_timeout(), 120);
    EXPECT_EQ(printer.get_state(), 0);
    EXPECT_EQ(printer.get_type_name(), L"Test Press");
    // The PPD's order, which is also the slot index: "Manual" is slot 1 and "Tray2" slot 2 in the
    // tests below.
    const Texts slots = {L"Tray1", L"Manual", L"Tray2"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printer.get_slot_media_type(i), L"Plain");
        EXPECT_EQ(printer.get_slot_page_size(i), L"Letter");
        const PageAlignment a = printer.get_slot_alignment(i);
        EXPECT_TRUE(a.equals(PageAlignment(slots[size_t(i)], L"Plain", L"Letter", false)));
    }
    // The map has an entry for a slot even when nothing is stored for it. Without one, at() would
    // throw here instead of giving an empty list.
    const auto stored = printer.get_stored_alignments();
    ASSERT_EQ(stored.size(), 3u);
    for (const auto& slot : slots)
        EXPECT_TRUE(stored.at(slot).empty());
    EXPECT_EQ(printer.get_calibration_intervals(), (std::vector<int32_t>{14, 14}));
    // Slots 0 to 2 exist, so 3 is the first index past the end; it gives an empty text and does
    // not throw.
    EXPECT_EQ(printer.get_slot_media_type(3), L"") << "beyond the slot count";
}

TEST_F(PrinterTest, APlugInThatMakesNoPrinterIsAnError) {
    type_object->refuse = true;
    // The constructor throws, so no printer without a plug-in comes into being. The text names the
    // type, since the printer has no name of its own yet.
    EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { Printer p(*type); }),
              format_text1(486, L"Test Press"));
}

TEST_F(PrinterTest, SlotSettersKnowOnlyThePPDsSlots) {
    Printer printer(*type);
    // Setters take the slot's name and getters its index, so the checks below also prove that the
    // name led to the right slot.
    EXPECT_TRUE(printer.set_slot_media_type(L"Tray2", L"Commercial"));
    EXPECT_TRUE(printer.set_slot_page_size(L"Manual", L"A4"));
    EXPECT_FALSE(printer.set_slot_media_type(L"tray2", L"Commercial")) << "names are exact";
    EXPECT_FALSE(printer.set_slot_page_size(L"Tray9", L"A4"));
    EXPECT_EQ(printer.find_slot_index(L"Tray2"), 2);
    EXPECT_EQ(printer.get_slot_media_type(2), L"Commercial");
    EXPECT_EQ(printer.get_slot_page_size(1), L"A4");
    // Tray 1 still has its default: neither the changes to other slots nor the refused calls
    // touched it.
    EXPECT_EQ(printer.get_slot_media_type(0), L"Plain");
}

TEST_F(PrinterTest, ACopySharesThePlugInButNotTheUses) {
    Printer printer(*type);
    // Setting a limit of 2 already takes the first use, so the one acquire_use() that follows
    // brings the count to 2 and the next is refused.
    printer.set_use_limit(2);
    ASSERT_TRUE(printer.acquire_use());
    EXPECT_EQ(printer.get_uses_held(), 2);
    EXPECT_FALSE(printer.acquire_use()) << "the limit is reached";
    // The copy stands for the same printer, with the same id and the same plug-in object, but
    // starts with no limit and no uses. Had it taken over the count, two objects would each claim
    // the same two uses.
    std::unique_ptr<Printer> copy(printer.clone());
    EXPECT_EQ(copy->get_use_limit(), 0);
    EXPECT_EQ(copy->get_uses_held(), 0);
    EXPECT_EQ(copy->get_plugin().get(), printer.get_plugin().get());
    EXPECT_EQ(copy->get_id(), printer.get_id());
}

TEST_F(PrinterTest, UseLimitsAndUses) {
    struct Case {
        const char* name;
        int32_t held_before, limit;
        int32_t expected_limit, expected_held;
    };
    const Case cases[] = {
        {"2 on a printer holding no use takes the first", 0, 2, 2, 1},
        {"2 on a printer holding a use takes none", 1, 2, 2, 1},
        {"1 turns sharing off", 0, 1, 0, 0},
        {"0 turns sharing off", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer(*type);
        // A limit of 5 leaves one use held. The loop gives it back for the cases that start from 0
        // and does nothing for the one that starts from 1, so the second limit meets the state the
        // case names.
        printer.set_use_limit(5);
        while (printer.get_uses_held() > c.held_before)
            printer.release_use();
        printer.set_use_limit(c.limit);
        EXPECT_EQ(printer.get_use_limit(), c.expected_limit);
        EXPECT_EQ(printer.get_uses_held(), c.expected_held);
    }
    Printer idle(*type);
    // True means that no use remains, not that one was given back. The count stays at 0 and does
    // not go negative.
    EXPECT_TRUE(idle.release_use()) << "no use held: none remains";
    EXPECT_EQ(idle.get_uses_held(), 0);
}

TEST_F(PrinterTest, TheStatusTextIsAnErrorForCodes3And4) {
    Printer printer(*type);
    // The range covers codes on both sides of 3 and 4. The two calls judge a code differently: for
    // 5, get_status_text() answers true and get_status() false, as it accepts 0 alone. Both fill
    // in the text even when they answer false.
    for (int32_t code = 0; code <= 5; ++code) {
        SCOPED_TRACE(code);
        script().status_code = code;
        script().status_text = L"status " + std::to_wstring(code);
        std::wstring text;
        EXPECT_EQ(printer.get_status_text(text), code != 3 && code != 4);
        EXPECT_EQ(text, script().status_text);
        EXPECT_EQ(printer.get_status(text), code == 0);
        EXPECT_EQ(text, script().status_text);
    }
    EXPECT_EQ(printer.get_plugin_name(), L"Scripted Printer");
    EXPECT_EQ(printer.get_plugin_type(), L"Scripted Type");
    EXPECT_EQ(printer.get_plugin_model(), L"Scripted Model");
    EXPECT_TRUE(printer.is_ready());
}

TEST_F(PrinterTest, SettingsRunThePlugInsDialogFirstWhileItIsNotConfigured) {
    // A configured plug-in goes straight to the settings dialog. One that is not configured shows
    // its own dialog first; if that is cancelled (answer 0), a new printer is given up, while a
    // listed one still reaches the settings dialog. A new printer whose plug-in has no dialog
    // cannot be configured, so it fails with no dialog shown.
    struct Case {
        const char* name;
        bool configured, with_ui;
        int32_t ui_answer;
        bool new_printer, dialog_answer;
        bool result;
        Texts calls;
        int dialogs;
    };
    const Case cases[] = {
        {"configured: the settings dialog only", true, true, 1, true, true, true, {}, 1},
        {"a new printer whose plug-in dialog is cancelled",
         false,
         true,
         0,
         true,
         true,
         false,
         {L"plug-in dialog"},
         0},
        {"a listed printer goes on to the dialog",
         false,
         true,
         0,
         false,
         true,
         true,
         {L"plug-in dialog"},
         1},
        {"no plug-in dialog at all", false, false, 0, true, true, false, {}, 0},
        {"the settings dialog cancelled", true, false, 0, false, false, false, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer(*type);
        // Drops the "timeout 120" of the printer just made, so that an empty list in a case means
        // the plug-in's dialog was not run.
        calls();
        script().configured = c.configured;
        script().with_ui = c.with_ui;
        script().ui_answer = c.ui_answer;
        int dialogs = 0;
        // The handler holds references to this pass's locals, so it must not be called once the
        // pass is over. The next pass puts a new one in place, and the empty handler after the
        // loop replaces the last.
        set_printer_settings_dialog(
            [&](HvWindow, bool new_printer, Printer& edited, bool checked_out) {
                ++dialogs;
                EXPECT_EQ(new_printer, c.new_printer);
                // The dialog edits the very printer it was asked for, not a copy.
                EXPECT_EQ(&edited, &printer);
                EXPECT_TRUE(checked_out);
                return c.dialog_answer;
            });
        EXPECT_EQ(printer.edit_settings(0, c.new_printer, true), c.result);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(dialogs, c.dialogs);
    }
    // With the handler taken away, a configured printer gets as far as the settings dialog and
    // finds none, which counts as cancelled.
    set_printer_settings_dialog({});
    Printer printer(*type);
    script().configured = true;
    EXPECT_FALSE(printer.edit_settings(0, false, true)) << "no dialog in place: cancelled";
}

TEST_F(PrinterTest, AVersion7RecordComesBackAsItWasWritten) {
    // Each value set here differs from the default, so a field lost on the way through the archive
    // would show. The use limit is the exception: it is not stored, and the loaded printer has 0.
    Printer printer(*type);
    printer.set_name(L"Proofer");
    printer.set_slot_media_type(L"Tray2", L"Commercial");
    printer.set_timeout(600);
    printer.add_print_count(12);
    // The media's interval is the second of the two, so the list reads 14, 30 after loading.
    ASSERT_TRUE(printer.set_calibration_interval(L"Commercial", 30));
    printer.apply_page_alignment(PageAlignment(L"Tray1", L"Plain", L"Letter", 3, 4, 5, 6, 9));
    printer.set_use_limit(2);
    script().settings = L"folder /out";
    MemArchive out;
    printer.write(out);
    // Drops what making, changing and writing the first printer told the plug-in; what follows
    // comes from loading alone.
    calls();

    MemArchive in = test_support::reading_copy(out);
    std::unique_ptr<Printer> back(Printer::create_from_archive(in));
    ASSERT_NE(back, nullptr);
    const Texts told = calls();
    // Stops the test here if the log is too short, as the next lines index into it. The full count
    // is 5: the timeout, the settings and one alignment for each of three slots.
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told[0], L"timeout 600");
    EXPECT_EQ(told[1], L"load folder /out") << "the plug-in gets its own settings back";
    EXPECT_EQ(told.size(), 5u) << "and the alignment of each slot";
    EXPECT_EQ(back->get_name(), L"Proofer");
    EXPECT_EQ(back->get_id(), printer.get_id());
    EXPECT_EQ(back->get_slot_media_type(2), L"Commercial");
    EXPECT_EQ(back->get_timeout(), 600);
    EXPECT_EQ(back->get_print_count(), 12);
    EXPECT_EQ(back->get_calibration_intervals(), (std::vector<int32_t>{14, 30}));
    EXPECT_TRUE(back->get_slot_alignment(0).equals(printer.get_slot_alignment(0)));
    EXPECT_EQ(back->get_use_limit(), 0);
    EXPECT_EQ(back->get_uses_held(), 0);

    // Loading tells every slot's alignment to the plug-in and records it with
    // the slot: from then on a record comes back byte for byte.
    MemArchive again;
    back->write(again);
    MemArchive in_again = test_support::reading_copy(again);
    Printer third(in_again);
    EXPECT_EQ(
        test_support::first_difference(bytes_of(back->to_record()), bytes_of(third.to_record())),
        "");
}

TEST_F(PrinterTest, OlderRecordsLoadWithTheDefaultsTheyLack) {
    for (int32_t version = 1; version <= 6; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        PrinterRecord r = stored(version);
        // From version 4 the record has slot alignments. The time stamp 4 marks this one as the
        // record's, since a default alignment carries 0.
        if (r.slot_alignments)
            (*r.slot_alignments)[0] = PageAlignment(L"Tray1", L"Plain", L"Letter", 1, 1, 1, 1, 4);
        Printer printer(reread(r));
        EXPECT_EQ(printer.get_name(), L"Stored");
        EXPECT_EQ(printer.get_timeout(), 120);
        EXPECT_EQ(printer.get_calibration_intervals(), (std::vector<int32_t>{14, 14}));
        const PageAlignment first = printer.get_slot_alignment(0);
        if (version < 4) {
            EXPECT_TRUE(first.equals(PageAlignment(L"Tray1", L"Plain", L"Letter", false)));
        } else {
            EXPECT_EQ(first.time_stamp, 4);
        }
        // Versions 1 to 5 have no such flag and version 6 stores it; either way the loaded
        // printer's own record holds false and not an empty optional.
        EXPECT_EQ(printer.to_record().expanded, std::optional<bool>(false));
    }
}

TEST_F(PrinterTest, StoredIntervalsAreKeptOnlyWhenThereAreEnough) {
    // The type needs two intervals. A longer list is kept whole, and a shorter one is dropped as a
    // whole and not filled up: 7 alone gives 14, 14 and not 7, 14.
    struct Case {
        std::vector<int32_t> stored, loaded;
    };
    const Case cases[] = {
        {{7, 8, 9}, {7, 8, 9}},
        {{7, 8}, {7, 8}},
        {{7}, {14, 14}},
        {{}, {14, 14}},
    };
    for (const Case& c : cases) {
        PrinterRecord r = stored(7);
        r.calibration_intervals = c.stored;
        Printer printer(reread(r));
        EXPECT_EQ(printer.get_calibration_intervals(), c.loaded);
    }
}

TEST_F(PrinterTest, ManualAlignmentsGoToThePlugInBeforeThePerSlotOnes) {
    PrinterRecord r = stored(7);
    // Two alignments are stored, one for the manual slot and one for tray 2, and neither matches
    // its slot's present media and size.
    r.stored_alignments =
        std::vector<PageAlignment>{PageAlignment(L"Manual", L"Commercial", L"A4", 1, 2, 3, 4, 8),
                                   PageAlignment(L"Tray2", L"Commercial", L"A4", 5, 6, 7, 8, 3)};
    Printer printer(reread(r));
    const Texts told = calls();
    // Six texts: the timeout, the settings, one stored alignment and three slots. The stored one
    // for tray 2 is not sent. The manual one goes ahead of the slots' current alignments, which
    // then follow in slot order.
    ASSERT_EQ(told.size(), 6u);
    EXPECT_EQ(told[0], L"timeout 120");
    EXPECT_EQ(told[2], L"align Manual/Commercial/A4 1,2,3,4 @8");
    EXPECT_EQ(told[3], L"align Tray1/Plain/Letter 6,24,6,24 @0");
    EXPECT_EQ(told[4], L"align Manual/Plain/Letter 6,24,6,24 @0");
    EXPECT_EQ(told[5], L"align Tray2/Plain/Letter 6,24,6,24 @0");
}

TEST_F(PrinterTest, ALoadedPrinterWhosePlugInIsNotConfiguredIsInactive) {
    // Set first, because the next line makes both the printer behind the record and the loaded
    // one, and both meet the plug-in in this state.
    script().configured = false;
    Printer printer(reread(stored(7)));
    EXPECT_FALSE(printer.is_active());
}

TEST_F(PrinterTest, RecordsThatCannotBecomeAPrinter) {
    struct Case {
        const char* name;
        std::function<void(PrinterRecord&)> damage;
        std::function<std::wstring()> error;
        bool loads_settings;
    };
    const Case cases[] = {
        {"its type is not installed", [](PrinterRecord& r) { r.type_name = L"Gone Press"; },
         [] { return format_text1(487, get_text(489)); }, false},
        {"the plug-in makes no printer", [this](PrinterRecord&) { type_object->refuse = true; },
         [] { return format_text2(490, L"Stored", L"Test Press"); }, false},
        {"a settings block shorter than its byte-order word",
         [](PrinterRecord& r) {
             r.plugin_settings = {1, 2, 3};
         },
         [] { return get_text(0x70005); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterRecord r = stored(7);
        // The damage comes after stored(), which makes a printer of its own: a plug-in told to
        // refuse any earlier would make that one throw outside the check.
        c.damage(r);
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { Printer p(r); }), c.error());
        // Whatever the reason, the failure comes before the plug-in is given any settings to load.
        const Texts told = calls();
        EXPECT_EQ(std::count_if(told.begin(), told.end(),
                                [](const std::wstring& t) { return t.starts_with(L"load"); }),
                  0);
        // The type object is shared by the cases, so a refusal left on would break stored() in the
        // next pass.
        type_object->refuse = false;
    }
}

} // namespace
