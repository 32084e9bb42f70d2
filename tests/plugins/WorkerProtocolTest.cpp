// What the interpreter plug-in and its worker check of each other: the
// marks request found in the worker's output however it is cut, and every
// field of a page notice checked before the plug-in reads a byte of it.

#include "WorkerProtocol.h"
#include "PageNoticeCheck.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace gs_worker;

// The stream as the scanner saw it: records shown as "|" and their
// arguments.
std::string scanned(MarkerScanner& scanner, const std::vector<std::string_view>& pieces) {
    // Collects text and records in the order in which the scanner reports them. Text still held
    // back when the pieces run out is added at the end, as at the end of a real stream. A record
    // with an empty argument leaves a bare "|".
    std::string seen;
    for (std::string_view piece : pieces)
        scanner.scan(
            piece, [&](std::string_view text) { seen.append(text); },
            [&](std::string_view argument) { (seen += '|').append(argument); });
    return seen + scanner.take_held();
}

TEST(MarkerScannerTest, RecordsAreFoundWholeWhereverTheOutputIsCut) {
    const std::string marker = "%%[M 1f2e ";
    // One digit over the limit, so it must come out as plain text although it has both marker and
    // end.
    const std::string too_long = marker + std::string(MarkerScanner::max_argument + 1, '7') + "]%%";
    // In order: text, an empty record, a near miss that departs from the marker at "x", a record
    // with argument 2, another empty record, the overlong one, and the beginning of a marker that
    // is never completed.
    const std::string stream =
        "before" + marker + "]%%%%[M x" + marker + "2]%%" + marker + "]%%" + too_long + "%%[";
    const std::string expected = "before|%%[M x|2|" + too_long + "%%[";
    // Runs up to and including the full length, so either piece may also be empty.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A new scanner for each cut, so that nothing held from the last round leaks into this
        // one.
        MarkerScanner scanner(marker, "]%%");
        EXPECT_EQ(scanned(scanner, {std::string_view(stream).substr(0, cut),
                                    std::string_view(stream).substr(cut)}),
                  expected);
    }
    // One byte per call, so every marker, argument and end is split at all its positions at once.
    MarkerScanner bytewise(marker, "]%%");
    std::vector<std::string_view> bytes;
    for (size_t i = 0; i < stream.size(); ++i)
        bytes.push_back(std::string_view(stream).substr(i, 1));
    EXPECT_EQ(scanned(bytewise, bytes), expected);
}

TEST(MarkerScannerTest, TextThatOnlyBeginsLikeTheMarkerIsHeldUntilItIsNot) {
    MarkerScanner scanner("%%[M ", "]%%");
    std::string seen;
    const auto text = [&](std::string_view t) { seen.append(t); };
    const auto no_record = [](std::string_view) { FAIL(); };
    // "%%[" could still grow into the marker and is held back; the text before it goes out
    // immediately.
    scanner.scan("page %%[", text, no_record);
    EXPECT_EQ(seen, "page ");
    scanner.scan("x", text, no_record);
    EXPECT_EQ(seen, "page %%[x") << "the held text goes out once it is plainly no marker";
    EXPECT_EQ(scanner.take_held(), "");
}

// A consistent page for the cases to spoil: 100 pixels of 4 channels make a 400-byte row, and 50
// rows make 20000 bytes.
PageNotice good_page() {
    PageNotice page;
    page.width = 100;
    page.height = 50;
    page.stride = 400;
    page.channels = 4;
    page.planar = 0;
    page.offset = 4096;
    page.plane_bytes = 400 * 50;
    page.x_dpi = 300;
    page.y_dpi = 300;
    return page;
}

TEST(PageNoticeCheckTest, EveryFieldIsCheckedWithoutOverflow) {
    // The file size is exactly offset plus raster, 24096 bytes, so taking a single byte away puts
    // the raster outside.
    const PageExpectation interleaved{4, false, 300, 300, 4096 + 20000};
    struct Case {
        const char* name;
        void (*change)(PageNotice&, PageExpectation&);
        const char* reason; // nullptr: taken
    } cases[] = {
        {"good", [](PageNotice&, PageExpectation&) {}, nullptr},
        {"planar frame",
         [](PageNotice& p, PageExpectation& e) {
             // In a planar page the stride covers one channel, so 112 bytes hold 100 pixels with
             // padding. A plane is 5600 bytes, and the file must hold four of them after the
             // offset.
             e.planar = true;
             p.planar = 1;
             p.stride = 112;
             p.plane_bytes = 112 * 50;
             e.file_size = 4096 + 4 * 112 * 50;
         },
         nullptr},
        {"no width", [](PageNotice& p, PageExpectation&) { p.width = 0; }, "has no raster"},
        {"negative height", [](PageNotice& p, PageExpectation&) { p.height = -5; },
         "has no raster"},
        {"grey for CMYK", [](PageNotice& p, PageExpectation&) { p.channels = 1; }, "channels"},
        {"planes for interleaved", [](PageNotice& p, PageExpectation&) { p.planar = 1; },
         "channels"},
        {"the job's own resolution", [](PageNotice& p, PageExpectation&) { p.x_dpi = 600; },
         "set a resolution of 600 x 300 dpi; this printer's pages are RIP'ed at 300 x 300 dpi"},
        {"resolution not a number", [](PageNotice& p, PageExpectation&) { p.y_dpi = NAN; },
         "resolution"},
        {"rows shorter than the pixels", [](PageNotice& p, PageExpectation&) { p.stride = 399; },
         "rows"},
        {"width whose row overflows 32 bits",
         [](PageNotice& p, PageExpectation&) { p.width = INT32_MAX; }, "rows"},
        {"plane size not rows times height",
         [](PageNotice& p, PageExpectation&) { p.plane_bytes = 1; }, "rows"},
        {"plane past the largest page",
         [](PageNotice& p, PageExpectation& e) {
             // Stride times height still fits in 64 bits and agrees with the plane size, and the
             // file size is the largest possible. The rows and file-end checks are thus satisfied,
             // leaving the size limit to refuse the page.
             p.stride = INT32_MAX;
             p.height = INT32_MAX;
             p.plane_bytes = uint64_t(INT32_MAX) * INT32_MAX;
             e.file_size = UINT64_MAX;
         },
         "larger than 8 GiB"},
        {"raster past the file's end", [](PageNotice&, PageExpectation& e) { e.file_size -= 1; },
         "outside"},
        {"offset near the top of 64 bits",
         [](PageNotice& p, PageExpectation& e) {
             // Adding the 20000 raster bytes to this offset would wrap round to 19899, which looks
             // well inside the file. The check must therefore not rely on that sum.
             p.offset = UINT64_MAX - 100;
             e.file_size = UINT64_MAX - 50;
         },
         "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page and expectation are both fresh copies, since a case may change either one.
        PageNotice page = good_page();
        PageExpectation expected = interleaved;
        c.change(page, expected);
        const auto result = check_page_notice(page, expected);
        if (c.reason == nullptr) {
            // The reason is read only when the assertion fails; on success the variant holds a
            // number, and asking it for a string would throw.
            ASSERT_TRUE(std::holds_alternative<uint64_t>(result)) << std::get<std::string>(result);
            // The result is the size of the whole raster: 20000 bytes for the interleaved page, 4
            // * 5600 = 22400 for the planar one.
            EXPECT_EQ(std::get<uint64_t>(result), page.plane_bytes * (expected.planar ? 4 : 1));
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_NE(std::get<std::string>(result).find(c.reason), std::string::npos)
                << "got \"" << std::get<std::string>(result) << "\", expected it to say \""
                << c.reason << "\"";
        }
    }
}

} // namespace
