// An example file the Debian ghostscript packages ship, through the real
// interpreter plug-in, against the gs program alone rendering the same file
// at the same resolution to 8-bit CMYK (its bitcmyk device): the plug-in's
// first page must match Ghostscript's within one level a sample, apart from
// at most 0.05 % of the samples (glyph edges).

#include "InstalledInterpreter.h"
#include "InterpreterFakes.h"
#include "rip/marks/Ghostscript.h"

#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;
using namespace interpreter_test;

// Where the packages put their examples: libgs-common's and ghostscript-doc's
// folders; Debian may have compressed them.
std::vector<fs::path> example_folders() {
    std::vector<fs::path> folders;
    std::error_code ignored;
    for (const auto& version : fs::directory_iterator("/usr/share/ghostscript", ignored))
        folders.push_back(version.path() / "examples");
    folders.push_back("/usr/share/doc/ghostscript/examples");
    folders.push_back("/usr/share/doc/ghostscript-doc/examples");
    return folders;
}

// The file's text, inflated when it is stored compressed; empty when absent.
std::string read_example(const fs::path& plain) {
    if (std::ifstream in(plain, std::ios::binary); in)
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const fs::path packed = plain.string() + ".gz";
    gzFile file = fs::exists(packed) ? gzopen(packed.c_str(), "rb") : nullptr;
    if (file == nullptr)
        return {};
    std::string text;
    char buffer[1 << 16];
    for (int n; (n = gzread(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    gzclose(file);
    return text;
}

struct Example {
    std::string name;
    std::string text;
};

Example find_example() {
    for (const char* name : {"colorcir.ps", "golfer.eps", "tiger.eps", "escher.ps"}) {
        for (const fs::path& folder : example_folders()) {
            std::string text = read_example(folder / name);
            if (!text.empty())
                return {name, std::move(text)};
        }
    }
    return {};
}

// Debian's ghostscript-doc ships no example files; the colour figures of its
// manual, written out by Ghostscript as PostScript, are the outside page then.
Example manual_figures(const fs::path& folder) {
    const fs::path manual = "/usr/share/doc/ghostscript/GS9_Color_Management.pdf";
    const fs::path made = folder / "figures.ps";
    if (!fs::exists(manual) ||
        test_support::run_program({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                   "-sDEVICE=ps2write", "-dFirstPage=19", "-dLastPage=19",
                                   "-sOutputFile=" + made.string(), manual.string()}) != 0)
        return {};
    return {"figures.ps", read_example(made)};
}

constexpr double resolution = 100;
constexpr int32_t letter_width = 850, letter_height = 1100; // US Letter at 100 dpi

// gs alone: the first page as bitcmyk writes it, C M Y K a pixel, top row first.
std::vector<uint8_t> ghostscript_alone(const fs::path& folder, const std::string& postscript) {
    const fs::path input = folder / "example.ps";
    std::ofstream(input, std::ios::binary) << postscript;
    const marks_test::GhostscriptRun run = marks_test::run_ghostscript(
        folder,
        {"-sDEVICE=bitcmyk", "-dGrayValues=256", "-r100", "-sPAPERSIZE=letter", "-dFIXEDMEDIA",
         "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=alone.cmyk", input.string()});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::ifstream in(folder / "alone.cmyk", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

TEST(GhostscriptExampleFileTest, FirstPageMatchesGhostscriptAloneAtTheSameResolution) {
    test_support::TempFolder made;
    Example example = find_example();
    if (example.text.empty())
        example = manual_figures(made.path());
    if (example.text.empty())
        GTEST_SKIP()
            << "neither a Ghostscript example file nor its manual is installed (ghostscript-doc)";
    SCOPED_TRACE(example.name);

    InstalledInterpreter installed;
    IHvPostScriptRIP* rip = installed.rip.get();
    ASSERT_NE(rip, nullptr);
    auto memory = make<FakeMemory>();
    auto text = make<CollectingTextOut>();
    auto command = make<StartupCommand>();
    auto page_device = make<JobPageDevice>();
    auto output = make<RecordingOutput>();
    page_device->width = 612;
    page_device->height = 792;
    page_device->resolution = resolution;
    ASSERT_TRUE(rip->Initialize(1, memory.get(), nullptr, text.get(), command.get()));
    // An encapsulated file may not end its page itself.
    const std::string job = example.text + "\nshowpage\n";
    ASSERT_TRUE(rip->StartJob(page_device.get(), 2, output.get(), nullptr, nullptr, nullptr));
    for (size_t at = 0; at < job.size(); at += 4096)
        ASSERT_TRUE(
            rip->Execute(job.data() + at, int32_t(std::min<size_t>(4096, job.size() - at))));
    EXPECT_TRUE(rip->EndJob());
    EXPECT_EQ(text->text().find("%%[ Error"), std::string::npos) << text->text();

    ASSERT_FALSE(output->pages.empty());
    const ReceivedPage& page = output->pages.front();
    ASSERT_EQ(page.colour_model, 0);
    ASSERT_EQ(page.width, letter_width);
    ASSERT_EQ(page.height, letter_height);
    EXPECT_FALSE(page.blank());

    test_support::TempFolder folder;
    const std::vector<uint8_t> alone = ghostscript_alone(folder.path(), example.text);
    ASSERT_EQ(alone.size(), page.pixels.size());
    // The display device and bitcmyk round a colour to 8 bits each their own
    // way, so a sample may be one level off; and where a file sets its own
    // page device, a glyph's edge may fall one pixel over. A shifted, cut,
    // inverted or reordered raster differs far beyond either.
    size_t far_off = 0, first_far = alone.size();
    int most_near = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
        const int off = std::abs(int(alone[i]) - int(page.pixels[i]));
        if (off <= 1) {
            most_near = std::max(most_near, off);
            continue;
        }
        first_far = std::min(first_far, i);
        ++far_off;
    }
    const size_t allowed_far = alone.size() / 2000; // 0.05 % of the samples
    EXPECT_LE(far_off, allowed_far)
        << "first at pixel (" << (first_far / 4) % letter_width << ", "
        << (first_far / 4) / letter_width << ") channel " << first_far % 4 << ": Ghostscript "
        << int(alone[first_far]) << ", plug-in " << int(page.pixels[first_far]);
    EXPECT_LE(most_near, 1);
}

} // namespace
