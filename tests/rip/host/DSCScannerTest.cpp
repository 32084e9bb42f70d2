/*
 * Drives the DSC scanner over short texts and checks, as an ordered list of strings, what it
 * reports to its sink. A table test runs its rows at three block sizes, and the other tests cover
 * long lines, empty blocks, a stop asked for by the owner and an exception from the sink.
 * RecordingSink both feeds the input and writes down the reports; the sinks derived from it change
 * one callback and leave the rest to it. For a comment line the comment is reported before the
 * line itself, and the expected lists and the stop test depend on that order.
 */
#include "rip/DSCScanner.h"

#include "DSCSink.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace dsc_test;
using Events = std::vector<std::string>;

struct ScanCase {
    const char* name;
    // A std::string and not a char pointer, so that a row can hold a zero byte.
    std::string input;
    Events expected;
};

// The caller gives the length, since a string built from the pointer alone would end at the first
// zero byte. For "%!PS\0EPSF-3.0\n" the 14 is 4 + 1 + 8 + 1.
std::string bytes(const char* text, size_t length) {
    return std::string(text, length);
}

// A byte count covers exactly the bytes after its comment line: "%%Title: x" is the 10 bytes of
// the Hex Bytes row, so the newline behind it comes back as a line of its own. A line count uses
// up whole lines, and comments are seen again from the next one on. A keyword keeps its colon when
// the comment has one.
const ScanCase scan_cases[] = {
    {"KeywordUpToTheColon",
     "%%BoundingBox: 0 0 612 792\n",
     {"comment BoundingBox:|0 0 612 792", "line %%BoundingBox: 0 0 612 792\n"}},
    {"FirstColonOnly",
     "%%Title: (Q1: Q2)\n",
     {"comment Title:|(Q1: Q2)", "line %%Title: (Q1: Q2)\n"}},
    {"NoColonSplitsAtTheFirstBlank",
     "%%Page 1\t2 \n",
     {"comment Page|1\t2", "line %%Page 1\t2 \n"}},
    {"NoColonNoBlank", "%%EndPreview\n", {"comment EndPreview|", "line %%EndPreview\n"}},
    {"ContinuationComment",
     "%%+ font Times-Bold\n",
     {"comment +|font Times-Bold", "line %%+ font Times-Bold\n"}},
    {"ValueTrimmedToNothing", "%%EOF: \t \r", {"comment EOF:|", "line %%EOF: \t \r"}},
    {"BareComment", "%%\n", {"comment |", "line %%\n"}},
    {"LastLineWithoutAnEnd", "%%EOF", {"comment EOF|", "line %%EOF"}},
    {"CarriageReturnEndsALine",
     "%%A: 1\r%%B\rx",
     {"comment A:|1", "line %%A: 1\r", "comment B|", "line %%B\r", "line x"}},
    {"CrLfIsTwoLines",
     "%%A: 1\r\n%%B\r\n",
     {"comment A:|1", "line %%A: 1\r", "line \n", "comment B|", "line %%B\r", "line \n"}},
    {"OnePercentIsNoComment", "% note: x\n%\n", {"line % note: x\n", "line %\n"}},
    {"EpsHeaderLine",
     "%!PS-Adobe-3.0 EPSF-3.0\n",
     {"eps %!PS-Adobe-3.0 EPSF-3.0\n", "line %!PS-Adobe-3.0 EPSF-3.0\n"}},
    {"ShortestEpsHeaderLine", "%!EPSF-", {"eps %!EPSF-", "line %!EPSF-"}},
    {"EpsMarkAfterAZeroByteIsNotSeen",
     bytes("%!PS\0EPSF-3.0\n", 14),
     {"line " + bytes("%!PS\0EPSF-3.0\n", 14)}},
    {"EpsMarkWithoutBangIsNoHeader",
     "%%PS EPSF-3.0\n",
     {"comment PS|EPSF-3.0", "line %%PS EPSF-3.0\n"}},
    {"DataLinesPassUnexamined",
     "%%BeginData: 2 Binary Lines\n%%Title: x\n%!EPSF-3\n%%Title: y\n",
     {"comment BeginData:|2 Binary Lines", "line %%BeginData: 2 Binary Lines\n",
      "line %%Title: x\n", "line %!EPSF-3\n", "comment Title:|y", "line %%Title: y\n"}},
    {"DataBytesPassUnexamined",
     "%%BeginData: 10 Hex Bytes\n%%Title: x\n%%EOF\n",
     {"comment BeginData:|10 Hex Bytes", "line %%BeginData: 10 Hex Bytes\n", "bytes %%Title: x",
      "line \n", "comment EOF|", "line %%EOF\n"}},
    {"DataCountOfZeroPassesNothing",
     "%%BeginData: 0 Lines\n%%X\n",
     {"comment BeginData:|0 Lines", "line %%BeginData: 0 Lines\n", "comment X|", "line %%X\n"}},
    {"BinaryBytes",
     "%%BeginBinary: 4\n\r\n%%\n%%EndBinary\n",
     {"comment BeginBinary:|4", "line %%BeginBinary: 4\n", "bytes \r\n%%", "line \n",
      "comment EndBinary|", "line %%EndBinary\n"}},
    {"BinaryCountOfZeroPassesNothing",
     "%%BeginBinary: 0\n%%X\n",
     {"comment BeginBinary:|0", "line %%BeginBinary: 0\n", "comment X|", "line %%X\n"}},
    {"BinaryCountBeyondTheInput",
     "%%BeginBinary: 100\nabc",
     {"comment BeginBinary:|100", "line %%BeginBinary: 100\n", "bytes abc"}},
    {"DataLinesBeyondTheInput",
     "%%BeginData: 9 Lines\nabc",
     {"comment BeginData:|9 Lines", "line %%BeginData: 9 Lines\n", "line abc"}},
    {"BinaryCountThatIsNoNumber",
     "%%BeginBinary: many\n%%X\n",
     {"comment BeginBinary:|many", "line %%BeginBinary: many\n", "comment X|", "line %%X\n"}},
    {"EmptyInput", "", {}},
};

class DSCLines : public ::testing::TestWithParam<ScanCase> {};

TEST_P(DSCLines, ReportEveryLineCommentAndCountedSection) {
    const ScanCase& row = GetParam();
    // However the input is cut into blocks, the scan reports the same.
    for (const size_t block : {size_t(1), size_t(3), size_t(16384)}) {
        SCOPED_TRACE("block size " + std::to_string(block));
        // No finished scan gives -1, so a count left unset fails even for the empty input, where 0
        // is expected.
        int64_t passed = -1;
        // Only byte reports are joined, because a four-byte section may arrive as four reports at
        // block size 1. Line reports are compared as they come, so the scanner itself must put a
        // line together from its blocks.
        EXPECT_EQ(joined_bytes(scan_events(row.input, block, &passed)), row.expected);
        EXPECT_EQ(passed, static_cast<int64_t>(row.input.size())) << "every byte is handed on once";
    }
}

// The row names become part of the test names, so gtest needs them unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, DSCLines, ::testing::ValuesIn(scan_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines longer than the buffers arrive in pieces.
TEST(DSCScanner, CutsLongLinesAtTheBufferSizes) {
    const std::string unended(5000, 'a');
    // 5000 is 4096 + 904. One block holds the whole input, so the cut comes from the line's length
    // and not from the end of a block.
    EXPECT_EQ(scan_events(unended, 16384),
              (Events{"line " + std::string(4096, 'a'), "line " + std::string(904, 'a')}));

    // A comment longer than a line: its rest is a plain line.
    const std::string comment = "%%Title: " + std::string(4096, 'b') + "\n";
    const Events events = scan_events(comment, 700);
    ASSERT_EQ(events.size(), 3u);
    // The first piece holds 4096 bytes, 9 of them taken by "%%Title: ", so the value has 4087 of
    // the b's. The other 9 arrive with the newline in the last report.
    EXPECT_EQ(events[0], "comment Title:|" + std::string(4096 - 9, 'b'));
    EXPECT_EQ(events[2], "line " + std::string(9, 'b') + "\n");

    // In a line-counted section a line is at most 1024 bytes, and the rest
    // counts as the next line.
    const std::string counted =
        "%%BeginData: 2 Lines\n" + std::string(1500, 'c') + "\n%%Title: t\n";
    // The pieces of 1024 and 476 c's use up the count of 2, which is why the Title line is seen as
    // a comment again.
    EXPECT_EQ(scan_events(counted, 64),
              (Events{"comment BeginData:|2 Lines", "line %%BeginData: 2 Lines\n",
                      "line " + std::string(1024, 'c'), "line " + std::string(476, 'c') + "\n",
                      "comment Title:|t", "line %%Title: t\n"}));
}

// A sink that hands out empty blocks between the real ones.
class GappySink : public RecordingSink {
public:
    using RecordingSink::RecordingSink;
    bool get_data(Block& block, int32_t& size) override {
        // The first call and every second one after it give an empty block with a true result.
        // Only false means the end of the input, so a scanner that took size 0 for the end would
        // report nothing here.
        if ((calls_++ % 2) == 0) {
            block.reset(new uint8_t[1]);
            size = 0;
            return true;
        }
        return RecordingSink::get_data(block, size);
    }

private:
    int calls_ = 0;
};

TEST(DSCScanner, SkipsEmptyBlocks) {
    GappySink sink("%%A: 1\nxy\n", 2);
    DSCScanner scanner(sink);
    scanner.scan();
    EXPECT_EQ(sink.events, (Events{"comment A:|1", "line %%A: 1\n", "line xy\n"}));
}

// The owner's stop ends the scan at the next line boundary.
class StoppingSink : public RecordingSink {
public:
    using RecordingSink::RecordingSink;
    // Set after construction, as the scanner needs its sink first. It must point to the scanner
    // before scan() runs, because the EndProlog comment writes through it.
    DSCScanner* scanner = nullptr;
    void on_dsc_comment(const std::string& keyword, const std::string& value) override {
        RecordingSink::on_dsc_comment(keyword, value);
        if (keyword == "EndProlog")
            scanner->stop = true;
    }
};

TEST(DSCScanner, EndsAtTheLineWhereItsOwnerStopsIt) {
    StoppingSink sink("%%BeginProlog\n%%EndProlog\n%%Page: 1 1\nshowpage\n", 5);
    DSCScanner scanner(sink);
    sink.scanner = &scanner;
    scanner.scan();
    // The stop is set while the comment is reported, ahead of its line, yet the EndProlog line is
    // still handed on.
    EXPECT_EQ(sink.events, (Events{"comment BeginProlog|", "line %%BeginProlog\n",
                                   "comment EndProlog|", "line %%EndProlog\n"}));
    // 26 is 14 + 12, the two lines with their newlines. The sixth block of 5 bytes was already
    // fetched by then, so the count follows what was handed on and not what was read.
    EXPECT_EQ(scanner.bytes_passed, 26);
}

class ThrowingSink : public RecordingSink {
public:
    using RecordingSink::RecordingSink;
    void on_line(const char* line, int32_t length) override {
        // Throws before recording, so the failing line is missing from the events.
        if (std::string(line, size_t(length)) == "bad\n")
            throw std::runtime_error("sink failed");
        RecordingSink::on_line(line, length);
    }
};

TEST(DSCScanner, LetsTheSinksFailureThrough) {
    ThrowingSink sink("good\nbad\nafter\n", 4);
    DSCScanner scanner(sink);
    EXPECT_THROW(scanner.scan(), std::runtime_error);
    EXPECT_EQ(sink.events, (Events{"line good\n"}));
    // Only "good\n" counts: a line whose report throws is not added.
    EXPECT_EQ(scanner.bytes_passed, 5);
    EXPECT_FALSE(scanner.stop);
}

} // namespace
