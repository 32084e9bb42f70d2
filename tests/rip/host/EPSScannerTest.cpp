#include "rip/EPSScanner.h"

#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include "foundation/FolderSpec.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using test_support::wide;

constexpr int64_t three_mib = 3 * 1024 * 1024;

struct EpsFacts {
    bool is_eps = false;
    std::array<double, 4> box{-1, -1, -1, -1};
    std::wstring title;
    int64_t bytes_scanned = 0;
};

// As the control-scale setup reads a file: opened shared for reading, the
// PostScript section first taken to be the whole file.
EpsFacts scan_eps(const fs::path& path, int64_t limit = three_mib) {
    FolderSpec folder;
    EXPECT_TRUE(folder.set_string(wide(path.parent_path())));
    const std::wstring name = wide(path.filename());
    EPSScanner scanner(limit);
    scanner.set_file(folder.open_file(name, 2, 0, true, true, false));
    scanner.set_postscript_offset(0);
    scanner.set_postscript_length(static_cast<int64_t>(folder.get_file_size(name)));
    scanner.get_scanner().scan();
    EpsFacts facts;
    facts.is_eps = scanner.is_eps();
    scanner.get_bounding_box(facts.box[0], facts.box[1], facts.box[2], facts.box[3]);
    facts.title = scanner.get_title();
    facts.bytes_scanned = scanner.get_scanner().bytes_passed;
    return facts;
}

std::string little_endian(uint32_t value) {
    return {char(value & 0xFF), char(value >> 8 & 0xFF), char(value >> 16 & 0xFF),
            char(value >> 24 & 0xFF)};
}

// A DOS EPS binary header (magic, PostScript offset and length, then the
// metafile and TIFF sections, none here), padded to the PostScript offset.
std::string dos_header(uint32_t offset, uint32_t length) {
    std::string header = little_endian(0xC6D3D0C5) + little_endian(offset) + little_endian(length) +
                         little_endian(0) + little_endian(0) + little_endian(0) + little_endian(0) +
                         "\xFF\xFF";
    if (header.size() < offset)
        header.resize(offset, '\0');
    return header;
}

const std::string small_eps =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: (Gray \\(Steps\\))\n%%BoundingBox: 0 0 144.5 72\n"
    "%%EndComments\n0 0 moveto\n%%EOF\n";

TEST(EPSScanner, ReadsHeaderBoxAndTitle) {
    test_support::TempFolder folder;
    test_support::write_file(folder / "steps.eps", small_eps);
    const EpsFacts facts = scan_eps(folder / "steps.eps");
    EXPECT_TRUE(facts.is_eps);
    EXPECT_EQ(facts.box, (std::array<double, 4>{0, 0, 144.5, 72}));
    EXPECT_EQ(facts.title, L"Gray (Steps)");
}

struct EpsCase {
    const char* name;
    std::string text;
    bool is_eps;
    std::array<double, 4> box; // -1: left untouched
    std::wstring title;
};

const EpsCase eps_cases[] = {
    {"BoxAtEndCountsAsReadWithZeros",
     "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n%%Trailer\n%%BoundingBox: 1 2 3 4\n",
     true,
     {0, 0, 0, 0},
     L""},
    {"OnlyTheFirstBoxAndTitleCount",
     "%!PS-Adobe-2.0 EPSF-1.2\n%%Title: first\n%%BoundingBox: 5 6 7 8\n%%Title: "
     "second\n%%BoundingBox: 1 2 3 4\n",
     true,
     {5, 6, 7, 8},
     L"first"},
    {"PartOfABox", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 20 x\n", true, {10, 20, 0, 0}, L""},
    {"BoxWithoutEpsHeaderLine",
     "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 10 10\n",
     false,
     {0, 0, 10, 10},
     L""},
    {"EpsHeaderLineWithoutBox",
     "%!PS-Adobe-3.0 EPSF-3.0\n%%Title: (no box)\n",
     false,
     {-1, -1, -1, -1},
     L"no box"},
    {"CommentsInsideBinaryDataNotSeen",
     "%!PS-Adobe-3.0 EPSF-3.0\n%%BeginBinary: 23\n%%BoundingBox: 9 9 9 9\n%%BoundingBox: 1 1 2 2\n",
     true,
     {1, 1, 2, 2},
     L""},
    {"ShorterThanADosHeader", "%%Title: (ab)", false, {-1, -1, -1, -1}, L"ab"},
    {"CarriageReturnLines", "%!EPSF-\r%%BoundingBox: 1 1 2 2\r", true, {1, 1, 2, 2}, L""},
    {"Empty", "", false, {-1, -1, -1, -1}, L""},
};

class EPSFiles : public ::testing::TestWithParam<EpsCase> {};

TEST_P(EPSFiles, GiveTheirFacts) {
    const EpsCase& row = GetParam();
    test_support::TempFolder folder;
    test_support::write_file(folder / "file.eps", row.text);
    const EpsFacts facts = scan_eps(folder / "file.eps");
    EXPECT_EQ(facts.is_eps, row.is_eps);
    EXPECT_EQ(facts.box, row.box);
    EXPECT_EQ(facts.title, row.title);
}

INSTANTIATE_TEST_SUITE_P(Table, EPSFiles, ::testing::ValuesIn(eps_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The PostScript section of a DOS EPS file starts at 30 and is 5000 bytes
// long: the first block is scanned whole, what lies behind the section
// included, and no second block is read.
TEST(EPSScanner, ReadsTheDosHeadersPostScriptSection) {
    std::string section = small_eps;
    section.resize(5000, '\n');
    std::string file = dos_header(30, 5000) + section;
    const std::string behind = "%%Title: (behind the section)\n";
    file += behind;
    file.resize(30 + EPSScanner::block_size + 100, '\n');
    file += "%%Title: (second block)\n";
    test_support::TempFolder folder;
    test_support::write_file(folder / "dos.eps", file);

    const EpsFacts facts = scan_eps(folder / "dos.eps");
    EXPECT_TRUE(facts.is_eps);
    EXPECT_EQ(facts.title, L"Gray (Steps)");
    EXPECT_EQ(facts.box, (std::array<double, 4>{0, 0, 144.5, 72}));
    EXPECT_EQ(facts.bytes_scanned, EPSScanner::block_size);
}

// Offsets and lengths in the header are the file's word against itself: a
// section beyond the file reads as nothing, a length beyond it as the rest.
TEST(EPSScanner, DosHeaderThatLiesReadsNoMoreThanTheFile) {
    test_support::TempFolder folder;
    const struct {
        const char* name;
        uint32_t offset, length;
        bool is_eps;
    } lies[] = {
        {"offset past the end", 0x7FFFFFF0, 100, false},
        {"offset past 2 GiB", 0xFFFFFFF0, 100, false},
        {"length past the end", 32, 0xFFFFFFFF, true},
        {"length zero", 32, 0, true},
    };
    for (const auto& lie : lies) {
        SCOPED_TRACE(lie.name);
        test_support::write_file(folder / "lie.eps", dos_header(32, 0) + small_eps);
        std::string bytes = test_support::read_file(folder / "lie.eps");
        bytes.replace(4, 8, little_endian(lie.offset) + little_endian(lie.length));
        test_support::write_file(folder / "lie.eps", bytes);
        const EpsFacts facts = scan_eps(folder / "lie.eps");
        EXPECT_EQ(facts.is_eps, lie.is_eps);
        EXPECT_LE(facts.bytes_scanned, static_cast<int64_t>(small_eps.size()));
    }
}

// A large file costs about the limit: the comment after 3 MiB is not seen.
TEST(EPSScanner, StopsReadingPastTheByteLimit) {
    std::string file = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n";
    file.resize(static_cast<size_t>(three_mib) + 2 * EPSScanner::block_size, '\n');
    file += "%%Title: (too late)\n";
    test_support::TempFolder folder;
    test_support::write_file(folder / "large.eps", file);
    const EpsFacts facts = scan_eps(folder / "large.eps");
    EXPECT_TRUE(facts.is_eps);
    EXPECT_EQ(facts.title, L"");
    EXPECT_GT(facts.bytes_scanned, three_mib);
    EXPECT_LE(facts.bytes_scanned, three_mib + EPSScanner::block_size);
}

// EPS files from outside: the Tk logos (Debian's libtk8.6), made by a
// drawing program, with titles holding a slash and several nested titles.
TEST(EPSScanner, ReadsRealEpsFiles) {
    const fs::path images = "/usr/share/tcltk/tk8.6/images";
    const EpsFacts logo = scan_eps(images / "logo.eps");
    EXPECT_TRUE(logo.is_eps);
    EXPECT_EQ(logo.box, (std::array<double, 4>{251, 331, 371, 512}));
    EXPECT_EQ(logo.title, L"TCL/TK LOGO.ILLUS");
    EXPECT_EQ(logo.bytes_scanned, static_cast<int64_t>(fs::file_size(images / "logo.eps")));

    const EpsFacts powered = scan_eps(images / "pwrdLogo.eps");
    EXPECT_TRUE(powered.is_eps);
    EXPECT_EQ(powered.box, (std::array<double, 4>{242, 302, 377, 513}));
    EXPECT_EQ(powered.title, L"TCL PWRD LOGO.ILLUS");
}

} // namespace
