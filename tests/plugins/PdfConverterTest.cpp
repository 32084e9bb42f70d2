// The PDF converter plug-in through the real loader: it knows PDF files by
// their header, turns a PDF job into PostScript that the interpreter plug-in
// renders as the PDF shows it, and aborts a damaged file with Ghostscript's
// reason.

#include "InterpreterFakes.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/MemArchive.h"
#include "support/CollectingSendData.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/WidePath.h"
#include "support/plugins/TestPlugins.h"

#include "GhostscriptConversion.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace interpreter_test;

using test_support::CollectingSendData;

// A one-page PDF of 100 by 50 points, magenta on the left half, with a
// correct cross-reference table.
std::string magenta_pdf() {
    const std::string content = "0 1 0 0 k 0 0 50 50 re f\n";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class PdfConverterTest : public ::testing::Test {
protected:
    PdfConverterTest() {
        EXPECT_TRUE(test_support::open_english_catalogue());
        fs::create_directories(program / "Plugins");
        fs::create_directories(program / "psfs");
        for (const char* file : {"PdfConverter.hvp", "PostScript.hvp", "PostScriptWorker"})
            fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / file, program / "Plugins" / file);
        std::vector<std::wstring> errors;
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(), L"ENGLISH", errors));
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvFileToPSTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        if (!found.empty())
            type = create_plugin_object<IHvFileToPSType>(found.front());
    }
    ~PdfConverterTest() override {
        type = nullptr;
        PluginRegistry::instance().unload_all();
    }

    // Converts the file as a job of the server would.
    InterfacePtr<HvObject<CollectingSendData>> convert(const fs::path& file) {
        MemArchive settings;
        auto data = InterfacePtr<HvObject<CollectingSendData>>(new HvObject<CollectingSendData>(), false);
        InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
        InterfacePtr<IHvFileToPS> converter = made.query<IHvFileToPS>();
        EXPECT_TRUE(converter);
        if (!converter)
            return data;
        auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(new HvObject<test_support::FakeJobInfo>(), false);
        job->spool_path = test_support::wide(file);
        converter->Convert(data.get(), job.get(), nullptr);
        return data;
    }

    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvFileToPSType> type;
};

TEST_F(PdfConverterTest, KnowsPdfFilesByTheirHeader) {
    ASSERT_TRUE(type);
    EXPECT_EQ(std::wstring(type->GetName()), L"PDF");
    ASSERT_EQ(type->GetExtensionCount(), 1);
    EXPECT_EQ(std::wstring(type->GetExtension(0)), L"pdf");
    struct Case {
        const char* name;
        std::string header;
        int32_t certainty;
    } cases[] = {{"pdf", "%PDF-1.7\n%\xe2\xe3\n", 3},
                 {"pdf after rubbish", "\r\n\r\n%PDF-1.4\n", 2},
                 {"postscript", "%!PS-Adobe-3.0\n", 0},
                 {"empty", "", 0},
                 {"cut header", "%PD", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemArchive settings;
        EXPECT_EQ(type->Identify(reinterpret_cast<const uint8_t*>(c.header.data()), int32_t(c.header.size()),
                                 L"/job", settings),
                  c.certainty);
    }
}

TEST_F(PdfConverterTest, PdfBecomesPostScriptThatRendersAsThePdfShows) {
    ASSERT_TRUE(type);
    const fs::path pdf = program / "magenta.pdf";
    test_support::write_file(pdf, magenta_pdf());
    const auto converted = convert(pdf);
    EXPECT_TRUE(converted->ended);
    EXPECT_EQ(converted->aborted, L"");
    ASSERT_EQ(converted->data.rfind("%!PS", 0), 0u);

    std::vector<HvRegistration> found;
    PluginRegistry::instance().find_type(HvPostScriptRIPTypeName, found);
    ASSERT_EQ(found.size(), 1u);
    InterfacePtr<IHvPostScriptRIP> rip = create_plugin_object<IHvPostScriptRIP>(found.front());
    ASSERT_TRUE(rip);
    auto memory = InterfacePtr<HvObject<FakeMemory>>(new HvObject<FakeMemory>(), false);
    auto text = InterfacePtr<HvObject<CollectingTextOut>>(new HvObject<CollectingTextOut>(), false);
    auto page_device = InterfacePtr<HvObject<JobPageDevice>>(new HvObject<JobPageDevice>(), false);
    auto output = InterfacePtr<HvObject<RecordingOutput>>(new HvObject<RecordingOutput>(), false);
    page_device->width = 100;
    page_device->height = 50;
    ASSERT_TRUE(rip->Initialize(1, memory.get(), nullptr, text.get(), nullptr));
    ASSERT_TRUE(rip->StartJob(page_device.get(), 2, output.get(), nullptr, nullptr, nullptr));
    for (size_t at = 0; at < converted->data.size(); at += 4096) {
        const std::string piece = converted->data.substr(at, 4096);
        EXPECT_TRUE(rip->Execute(piece.data(), int32_t(piece.size())));
    }
    EXPECT_TRUE(rip->EndJob());
    rip->Shutdown();

    EXPECT_EQ(text->text(), "");
    ASSERT_EQ(output->pages.size(), 1u);
    const ReceivedPage& page = output->pages[0];
    ASSERT_EQ(page.width, 100);
    ASSERT_EQ(page.height, 50);
    EXPECT_EQ(std::vector<uint8_t>(page.at(20, 25), page.at(20, 25) + 4), (std::vector<uint8_t>{0, 255, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(page.at(80, 25), page.at(80, 25) + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(PdfConverterTest, DamagedPdfIsAbortedWithAReason) {
    ASSERT_TRUE(type);
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {{"not a pdf at all", "%PDF-1.4\nthis is no pdf\n"}, {"cut short", magenta_pdf().substr(0, 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = program / "damaged.pdf";
        test_support::write_file(pdf, c.contents);
        const auto converted = convert(pdf);
        EXPECT_FALSE(converted->ended);
        EXPECT_EQ(converted->aborted.rfind(L"The PDF file could not be converted to PostScript", 0), 0u)
            << fs::path(converted->aborted).string();
    }
    const auto missing = convert(program / "missing.pdf");
    EXPECT_EQ(missing->aborted, L"The PDF file cannot be read.");
}

// A "gs" that never answers: a halt or the time limit ends it, and it is
// gone by the time the conversion returns.
TEST_F(PdfConverterTest, SilentConversionIsHaltedOrTimedOutAndLeavesNoGhostscript) {
    const fs::path fake = program / "silent-gs";
    test_support::write_file(fake, "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/gs.pid\"\nexec sleep 300\n");
    fs::permissions(fake, fs::perms::owner_all);
    const fs::path pdf = program / "any.pdf";
    test_support::write_file(pdf, magenta_pdf());
    struct Case {
        const char* name;
        bool halted;
        std::chrono::milliseconds limit;
        const char* error;
    } cases[] = {{"halted", true, std::chrono::minutes(15), ""}, {"timed out", false, std::chrono::milliseconds(300),
                                                                 "it took longer than"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(program / "gs.pid");
        pdf_converter::ConversionLimits limits;
        // Halted once the program has started.
        limits.stop_wanted = [&] { return c.halted && fs::exists(program / "gs.pid"); };
        limits.time_limit = c.limit;
        const auto result =
            pdf_converter::convert_pdf(fake.string(), pdf.string(), [](std::string_view) { return true; }, limits);
        EXPECT_FALSE(result.converted);
        EXPECT_EQ(result.stopped, c.halted);
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        const pid_t gs = std::atoi(test_support::read_file(program / "gs.pid").c_str());
        ASSERT_GT(gs, 0);
        EXPECT_EQ(::kill(gs, 0), -1) << "gs still runs";
    }
}

} // namespace
