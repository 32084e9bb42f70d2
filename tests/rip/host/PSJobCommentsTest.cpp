// The DSC comments of a job as the PostScript processor reads them: the
// creator kind, the page markers and plate names queued for a pre-separated
// job, the plates that come too late, and the feature sections withheld
// from the interpreter.

#include "rip/PSJobComments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A queue that keeps what it was given; "|" stands for the page marker.
class RecordingQueue : public ISeparationsQueue {
public:
    // The queues are plain members of CommentRun, so reference counting does nothing here and a
    // Release cannot free them.
    void* QueryInterface(const char* const&) override { return nullptr; }
    void AddRef() override {}
    void Release() override {}
    void Clear() override { entries.clear(); }
    void Push(const std::string& entry) override {
        // A plate really named "|" would look the same as a page marker in the entries.
        entries.push_back(entry == separations_page_marker ? std::string("|") : entry);
    }
    // Stays false even when entries were pushed; the tests read entries instead.
    bool HasSeparations() override { return false; }
    std::vector<std::string> entries;
};

using Comment = std::pair<std::string, std::string>;
using Entries = std::vector<std::string>;

// One job's comment state with its three queues. The comments object holds pointers to the queues,
// and the warning callback holds this, so a CommentRun must stay where it was built and not be
// copied.
struct CommentRun {
    RecordingQueue output, control_scale, proof_mark;
    PSJobComments comments;
    int warnings = 0;

    CommentRun() {
        comments.set_queues({&output, &control_scale, &proof_mark});
        comments.set_late_plate_warning([this] { ++warnings; });
    }
    // Takes comments already split as the scanner reports them, with the colon kept in the
    // keyword: "PlateColor:" but "EndDocument". State carries over from one call to the next, so a
    // test can change the run between two feeds.
    void feed(const std::vector<Comment>& lines) {
        for (const auto& [keyword, value] : lines)
            comments.on_comment(keyword, value);
    }
};

TEST(PSJobCommentsTest, CreatorKindsAndTheirPageBreaks) {
    struct Case {
        const char* name;
        std::vector<Comment> comments;
        // The kind after the last comment, not after the first: a Creator of PageMaker gives 2,
        // but a later QRKPageBegin turns it into 1 and a top-level pdf procset into 6, while a
        // second Creator leaves it at 2.
        int32_t kind;
        Entries queued;
    };
    // In the first row the second Cyan repeats a plate of the current page, so a new marker goes
    // in before it, while Magenta joins the page. With a creator that numbers its pages, a changed
    // number brings the marker: QRKPageBegin 1, 1, 2 gives two markers, and Cyan after the 2 adds
    // no third. In the ArtPro row the queued name is the document's, Magenta, and not the Cyan of
    // the PlateColor before it. The DCS reader row queues its plate with no marker at all.
    const Case cases[] = {
        {"no creator: plates repeat into pages",
         {{"PlateColor:", "Cyan"}, {"PlateColor:", "Magenta"}, {"PlateColor:", "Cyan"}},
         0,
         {"|", "Cyan", "Magenta", "|", "Cyan"}},
        {"plate names are unescaped and compared without case",
         {{"PlateColor:", "(cyan)"}, {"PlateColor:", "CYAN"}, {"PlateColor:", "(Spot\\040One)"}},
         0,
         {"|", "cyan", "|", "CYAN", "Spot One"}},
        {"QuarkXPress pages",
         {{"Creator:", "QuarkXPress 4.1"},
          {"QRKPageBegin:", "1"},
          {"PlateColor:", "Cyan"},
          {"QRKPageBegin:", "1"},
          {"QRKPageBegin:", "2"},
          {"PlateColor:", "Cyan"}},
         1,
         {"|", "Cyan", "|", "Cyan"}},
        {"any QRK comment means QuarkXPress", {{"QRKSomething:", "x"}, {"Page:", "1 1"}}, 1, {}},
        {"QRKPageBegin wins over PageMaker",
         {{"Creator:", "PageMaker 6.5"}, {"QRKPageBegin:", "3"}},
         1,
         {"|"}},
        {"a page comment with no number, or one too big, leaves the page as it was",
         {{"QRKPageBegin:", "2"},
          {"QRKPageBegin:", "(atend)"},
          {"QRKPageBegin:", "99999999999"},
          {"QRKPageBegin:", "+2 of 3"}},
         1,
         {"|"}},
        {"PageMaker page numbers",
         {{"Creator:", "Adobe PageMaker 6.5"},
          {"Page:", "1 1"},
          {"PlateColor:", "Black"},
          {"Page:", "1 2"},
          {"Page:", "2 3"},
          {"PlateColor:", "Black"}},
         2,
         {"|", "Black", "|", "Black"}},
        {"InDesign labels",
         {{"Creator:", "Adobe InDesign 2.0"},
          {"Page:", "A:1 1"},
          {"Page:", "A:1 2"},
          {"Page:", "B:1 3"},
          {"Page:", "no colon"}},
         3,
         {"|", "|"}},
        {"InDesign: page numbers",
         {{"Creator:", "Adobe InDesign: 3.0"}, {"Page:", "1 1"}, {"Page:", "2 2"}},
         4,
         {"|", "|"}},
        {"a second creator changes nothing",
         {{"Creator:", "PageMaker"}, {"Creator:", "QuarkXPress"}},
         2,
         {}},
        {"ArtPro plates wait for the document",
         {{"Creator:", "ArtPro 5"},
          {"PlateColor:", "Cyan"},
          {"BeginDocument:", "Magenta"},
          {"EndDocument", ""},
          {"PlateColor:", "Cyan"},
          {"BeginDocument:", "Cyan"},
          {"EndDocument", ""}},
         5,
         {"|", "Magenta", "Cyan"}},
        {"ArtPro: a nested document is no plate",
         {{"Creator:", "ArtPrinter"},
          {"BeginDocument:", "outer"},
          {"PlateColor:", "Cyan"},
          {"BeginDocument:", "inner"}},
         5,
         {}},
        {"a top-level pdf procset",
         {{"Creator:", "PageMaker"},
          {"BeginResource:", "procset pdf"},
          {"EndResource", ""},
          {"PlateColor:", "Yellow"},
          {"PlateColor:", "Yellow"}},
         6,
         {"|", "Yellow", "|", "Yellow"}},
        {"a nested pdf procset",
         {{"BeginDocument:", "x"}, {"BeginResource:", "procset pdf"}},
         0,
         {}},
        {"the DCS reader's own plate comment",
         {{"Creator:", "Qrx_DCS2_Reader"}, {"PlateColor:", "Cyan"}, {"QrxPlateColor:", "Black"}},
         7,
         {"Black"}},
        {"no page breaks inside an embedded document",
         {{"Creator:", "PageMaker"},
          {"BeginDocument:", "x"},
          {"Page:", "1 1"},
          {"EndDocument", ""},
          {"Page:", "1 1"}},
         2,
         {"|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each row, since creator kind, current page and plates seen would otherwise
        // leak into the next one.
        CommentRun run;
        run.feed(c.comments);
        EXPECT_EQ(run.comments.get_creator_kind(), c.kind);
        EXPECT_EQ(run.output.entries, c.queued);
        // The three queues must get the same entries in the same order, page markers included.
        EXPECT_EQ(run.control_scale.entries, c.queued);
        EXPECT_EQ(run.proof_mark.entries, c.queued);
        // set_output_begun is not called in these rows, so no plate can be late.
        EXPECT_EQ(run.warnings, 0);
    }
}

TEST(PSJobCommentsTest, PlatesAfterTheFirstPageAreDroppedWithOneWarning) {
    CommentRun late;
    // Has to come before the first plate; the second half of the test shows that the order decides
    // the outcome.
    late.comments.set_output_begun();
    late.feed({{"PlateColor:", "Cyan"}, {"PlateColor:", "Magenta"}, {"PlateColor:", "Cyan"}});
    // The names are dropped but the markers are not: one for the first Cyan and one for its
    // repeat. So a dropped plate is still remembered when looking for repeats. Three dropped
    // plates give a single warning.
    EXPECT_EQ(late.output.entries, (Entries{"|", "|"}));
    EXPECT_EQ(late.warnings, 1);

    // Once a plate was queued before the first page, later ones still count.
    CommentRun early;
    early.feed({{"PlateColor:", "Cyan"}});
    early.comments.set_output_begun();
    early.feed({{"PlateColor:", "Cyan"}});
    // The second Cyan comes after output has begun, yet it starts a new page and is queued by
    // name.
    EXPECT_EQ(early.output.entries, (Entries{"|", "Cyan", "|", "Cyan"}));
    EXPECT_EQ(early.warnings, 0);
}

TEST(PSJobCommentsTest, FeatureSectionsThatWouldUndoThePageDeviceAreSkipped) {
    // The flag tells whether the section is withheld. The value after the feature's name matters
    // too: PageSize A4 is skipped, PageSize Custom is not.
    const std::pair<const char*, bool> features[] = {
        {"*PageSize A4", true},    {"*PageSize Custom", false},     {"*PageRegion Letter", true},
        {"*MediaType Bond", true}, {"*InputSlot Tray1", true},      {"*OQDeviceName X", true},
        {"*TzDeviceName X", true}, {"*Duplex DuplexTumble", false}, {"*Resolution 600dpi", false},
    };
    for (const auto& [value, skipped] : features) {
        SCOPED_TRACE(value);
        CommentRun run;
        run.feed({{"BeginFeature:", value}});
        EXPECT_EQ(run.comments.is_skipping_feature(), skipped);
        // EndFeature must leave skipping off whether or not the section was skipped. As the
        // scanner reports a comment before its line, the %%EndFeature line of a skipped section
        // still reaches the interpreter, which the processor's job test expects.
        run.feed({{"EndFeature", ""}});
        EXPECT_FALSE(run.comments.is_skipping_feature());
    }
}

} // namespace
