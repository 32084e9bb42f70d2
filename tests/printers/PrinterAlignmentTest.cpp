// A printer's page alignments: lookups by exact key with the newest other
// media's offsets as the fallback, and what applying one sends and records.

#include "PrinterFixture.h"

#include "printers/PrinterRecord.h"

namespace {

using namespace printer_test;
using Texts = std::vector<std::wstring>;

// Checks how a Printer finds, sends and records page alignments. An alignment is keyed by slot,
// media type and page size and carries offsets and a time stamp. get_page_alignment fills in a key
// the caller made, while apply_page_alignment passes the alignment to the plug-in and stores it.
// The fixture logs the plug-in's calls and reading the log empties it, so the tests call calls()
// once to drop what came before the step they check.
class PrinterAlignmentTest : public PrinterFixture {};

TEST_F(PrinterAlignmentTest, AnUnknownSlotIsLookedUpOnlyInTheStoredLists) {
    // Applying an alignment is refused for a slot the PPD lacks, so Tray9 can only get in through
    // a record. A working printer supplies that record, and a second printer is built from it.
    Printer made(*type);
    PrinterRecord record = made.to_record();
    record.stored_alignments =
        std::vector<PageAlignment>{PageAlignment(L"Tray9", L"Plain", L"A4", 1, 2, 3, 4, 5)};
    Printer printer(record);
    calls();

    PageAlignment stored(L"Tray9", L"Plain", L"A4", false);
    EXPECT_TRUE(printer.get_page_alignment(stored));
    EXPECT_TRUE(stored.equals(PageAlignment(L"Tray9", L"Plain", L"A4", 1, 2, 3, 4, 5)));
    PageAlignment missing(L"Tray8", L"Plain", L"A4", false);
    EXPECT_FALSE(printer.get_page_alignment(missing));
    EXPECT_TRUE(missing.equals(PageAlignment(L"Tray8", L"Plain", L"A4", false)))
        << "left as it was";

    EXPECT_FALSE(
        printer.apply_page_alignment(PageAlignment(L"Tray9", L"Plain", L"A4", 9, 9, 9, 9, 9)));
    EXPECT_TRUE(calls().empty()) << "nothing is sent for a slot the PPD lacks";
}

TEST_F(PrinterAlignmentTest, ANeverAlignedMediaTakesTheNewestOtherMediasOffsets) {
    struct Case {
        const char* name;
        std::vector<PageAlignment> applied;
        bool found;
        ArchivePair front, back;
    };
    // Each case looks up Tray1, Third, A4. In the constructor the last number is the stamp and the
    // four before it are the offsets. A candidate must share the slot and page size; with only a
    // Letter entry there is none, and the offsets come out as 6 and 24.
    const Case cases[] = {
        {"stamps 5 and 9: the one stamped 9",
         {PageAlignment(L"Tray1", L"Commercial", L"A4", 1, 1, 1, 1, 9),
          PageAlignment(L"Tray1", L"Gloss", L"A4", 2, 2, 2, 2, 5)},
         false,
         {1, 1},
         {1, 1}},
        {"equal stamps: the later one",
         {PageAlignment(L"Tray1", L"Commercial", L"A4", 1, 1, 1, 1, 4),
          PageAlignment(L"Tray1", L"Gloss", L"A4", 2, 2, 2, 2, 4)},
         false,
         {2, 2},
         {2, 2}},
        {"another page size is no candidate",
         {PageAlignment(L"Tray1", L"Commercial", L"Letter", 1, 1, 1, 1, 4)},
         false,
         {6, 24},
         {6, 24}},
        {"the exact key wins over a newer candidate",
         {PageAlignment(L"Tray1", L"Third", L"A4", 3, 3, 3, 3, 2),
          PageAlignment(L"Tray1", L"Gloss", L"A4", 2, 2, 2, 2, 8)},
         true,
         {3, 3},
         {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer(*type);
        for (const PageAlignment& a : c.applied)
            ASSERT_TRUE(printer.apply_page_alignment(a));
        PageAlignment wanted(L"Tray1", L"Third", L"A4", false);
        // No candidate has this stamp, so one copied over along with the offsets would show.
        wanted.time_stamp = 77;
        EXPECT_EQ(printer.get_page_alignment(wanted), c.found);
        EXPECT_EQ(wanted.front, c.front);
        EXPECT_EQ(wanted.back, c.back);
        EXPECT_EQ(wanted.media_type, L"Third");
        if (!c.found) {
            EXPECT_EQ(wanted.time_stamp, 77) << "the key and stamp stay the caller's";
        }
    }
}

TEST_F(PrinterAlignmentTest, AnUnstampedAlignmentIsSentAndStoredButNotCurrent) {
    Printer printer(*type);
    ASSERT_TRUE(
        printer.apply_page_alignment(PageAlignment(L"Tray2", L"Plain", L"Letter", 1, 2, 3, 4, 7)));
    calls();
    ASSERT_TRUE(
        printer.apply_page_alignment(PageAlignment(L"Tray2", L"Commercial", L"A4", 5, 6, 7, 8, 0)));
    EXPECT_EQ(calls(), (Texts{L"align Tray2/Commercial/A4 5,6,7,8 @0"}));
    // Slot 2 is Tray2. Its current alignment still has stamp 7, because 0 is not newer, although
    // the offsets were sent and the list below has grown to two entries.
    EXPECT_EQ(printer.get_slot_alignment(2).time_stamp, 7);
    const auto stored = printer.get_stored_alignments().at(L"Tray2");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].media_type, L"Commercial");

    // A newer one becomes current whatever its key; the same key is replaced.
    ASSERT_TRUE(
        printer.apply_page_alignment(PageAlignment(L"Tray2", L"Commercial", L"A4", 9, 9, 9, 9, 8)));
    EXPECT_EQ(printer.get_slot_alignment(2).media_type, L"Commercial");
    EXPECT_EQ(printer.get_stored_alignments().at(L"Tray2").size(), 2u);
}

TEST_F(PrinterAlignmentTest, APlugInWithoutConfigurationStillHasItsAlignmentsRecorded) {
    // Has to be set before the printer is built, so that it starts out without a configuration.
    script().with_config = false;
    Printer printer(*type);
    calls();
    EXPECT_FALSE(printer.get_config());
    ASSERT_TRUE(
        printer.apply_page_alignment(PageAlignment(L"Manual", L"Plain", L"Letter", 1, 2, 3, 4, 3)));
    EXPECT_TRUE(calls().empty());
    // This key starts without offsets or a stamp, so the 3 read back can only come from what the
    // printer recorded.
    PageAlignment back(L"Manual", L"Plain", L"Letter", false);
    EXPECT_TRUE(printer.get_page_alignment(back));
    EXPECT_EQ(back.time_stamp, 3);
}

} // namespace
