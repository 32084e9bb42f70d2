// The PDF converter plug-in through the real loader: it knows PDF files by
// their header, turns a PDF job into PostScript that the interpreter plug-in
// renders as the PDF shows it, and aborts a damaged file with Ghostscript's
// reason.

#include "InterpreterFakes.h"

#include "core/AppObjConstructor.h"
#include "core/PluginRegistry.h"
#include "core/SchedulerLink.h"
#include "core/contract/HvPluginContract.h"
#include "foundation/MemArchive.h"
#include "foundation/SchedulerMessages.h"
#include "support/CollectingSendData.h"
#include "support/CollectingSink.h"
#include "support/FakeJobInfo.h"
#include "support/FileContents.h"
#include "support/MemArchiveCopy.h"
#include "support/ProgramFolder.h"
#include "support/RunProgram.h"
#include "support/SmallPdf.h"
#include "support/WidePath.h"
#include "support/plugins/TestPlugins.h"

#include "GhostscriptConversion.h"
#include "GhostscriptMessages.h"
#include "platform/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace interpreter_test;

using test_support::CollectingSendData;

// A one-page PDF of 100 by 50 points, magenta on the left half; trailer
// holds more of the trailer's entries, page more of the page's.
std::string magenta_pdf(const std::string& trailer = "", const std::string& page = "") {
    return test_support::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Contents 4 0 R " + page + ">>",
         test_support::pdf_stream("0 1 0 0 k 0 0 50 50 re f\n")},
        trailer);
}

// A page of 300 by 100 points with a word in Helvetica, which the file does
// not embed.
std::string helvetica_pdf() {
    return test_support::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents 4 0 R"
         " /Resources << /Font << /F1 5 0 R >> >> >>",
         test_support::pdf_stream("BT /F1 60 Tf 10 20 Td (Hello) Tj ET\n"),
         "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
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
        EXPECT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(),
                                                           L"ENGLISH", errors));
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

    // Converts the file as a job of the server would, with the password of
    // the job's settings; the job's warnings go to the scheduler.
    InterfacePtr<HvObject<CollectingSendData>> convert(const fs::path& file,
                                                       const std::wstring& password = L"") {
        MemArchive settings;
        auto data =
            InterfacePtr<HvObject<CollectingSendData>>(new HvObject<CollectingSendData>(), false);
        InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
        InterfacePtr<IHvFileToPS> converter = made.query<IHvFileToPS>();
        EXPECT_TRUE(converter);
        if (!converter)
            return data;
        auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(
            new HvObject<test_support::FakeJobInfo>(), false);
        job->spool_path = test_support::wide(file);
        job->job_id = 7;
        job->pdf_password = password;
        set_scheduler_queue(InterfacePtr<IMessageDest>(scheduler.get()));
        converter->Convert(data.get(), job.get(), nullptr);
        set_scheduler_queue({});
        return data;
    }
    struct Ripped {
        std::string text;
        std::vector<ReceivedPage> pages;
    };
    // The interpreter plug-in's pages and text for the PostScript, on media
    // of that size, handed over as the host hands a job's data.
    Ripped rip(const std::string& postscript, int width, int height) {
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvPostScriptRIPTypeName, found);
        EXPECT_EQ(found.size(), 1u);
        if (found.empty())
            return {};
        InterfacePtr<IHvPostScriptRIP> rip = create_plugin_object<IHvPostScriptRIP>(found.front());
        auto memory = InterfacePtr<HvObject<FakeMemory>>(new HvObject<FakeMemory>(), false);
        auto text =
            InterfacePtr<HvObject<CollectingTextOut>>(new HvObject<CollectingTextOut>(), false);
        auto page_device =
            InterfacePtr<HvObject<JobPageDevice>>(new HvObject<JobPageDevice>(), false);
        auto output =
            InterfacePtr<HvObject<RecordingOutput>>(new HvObject<RecordingOutput>(), false);
        page_device->width = width;
        page_device->height = height;
        EXPECT_TRUE(rip->Initialize(1, memory.get(), nullptr, text.get(), nullptr));
        EXPECT_TRUE(rip->StartJob(page_device.get(), 2, output.get(), nullptr, nullptr, nullptr));
        for (size_t at = 0; at < postscript.size(); at += 4096) {
            const std::string piece = postscript.substr(at, 4096);
            rip->Execute(piece.data(), int32_t(piece.size()));
        }
        rip->EndJob();
        rip->Shutdown();
        return {text->text(), output->pages};
    }
    // The texts of the warnings the scheduler got for job 7.
    std::vector<std::wstring> warnings() {
        std::vector<std::wstring> texts;
        for (const auto& message : scheduler->take_all())
            if (const auto* warning = dynamic_cast<AddJobWarningMessage*>(message.get());
                warning && warning->get_job_id() == 7)
                texts.push_back(warning->get_text());
        return texts;
    }

    test_support::ScopedProgramFolder program;
    InterfacePtr<IHvFileToPSType> type;
    InterfacePtr<HvObject<test_support::CollectingSink>> scheduler{
        new HvObject<test_support::CollectingSink>(), false};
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
        EXPECT_EQ(type->Identify(reinterpret_cast<const uint8_t*>(c.header.data()),
                                 int32_t(c.header.size()), L"/job", settings),
                  c.certainty);
    }
    EXPECT_TRUE(type->Supports(5)) << "a password for a protected file";
    EXPECT_TRUE(type->Supports(7)) << "duplexing, collating, the print order";
}

// A protected PDF opens with its password, from the job's settings; a wrong
// or missing one fails the job with a text that says so, never with the
// password in it.
TEST_F(PdfConverterTest, AProtectedPdfOpensWithItsPasswordAndAWrongOneSaysSo) {
    ASSERT_TRUE(type);
    const std::string password = "se cret\"(\\"; // quotes, blanks and escapes reach it as they are
    const fs::path plain = program / "magenta.pdf", locked = program / "locked.pdf";
    test_support::write_file(plain, magenta_pdf());
    ASSERT_EQ(test_support::run_program(
                  {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite",
                   "-sOwnerPassword=owner", "-sUserPassword=" + password, "-dEncryptionR=3",
                   "-dKeyLength=128", "-sOutputFile=" + locked.string(), plain.string()}),
              0);
    struct Case {
        const char* name;
        std::wstring password;
        std::wstring aborted;
    } cases[] = {
        {"right password", L"se cret\"(\\", L""},
        {"wrong password", L"secret", L"The PDF file is protected and its password is wrong."},
        {"no password", L"",
         L"The PDF file is protected: its password is needed (PDF page of the job's settings)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto converted = convert(locked, c.password);
        EXPECT_EQ(converted->aborted, c.aborted);
        EXPECT_EQ(converted->ended, c.aborted.empty());
        if (c.aborted.empty()) {
            EXPECT_NE(converted->data.find("%!PS"), std::string::npos);
        }
    }
}

// The password is handed over where only the converter's own "gs" reads it:
// never in its arguments, which any user of the machine can list.
TEST_F(PdfConverterTest, ThePasswordStaysOutOfTheArgumentVector) {
    const fs::path fake = program / "listing-gs";
    test_support::write_file(
        fake, "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nprintf '%s\\n' \"$@\" > gs.args\n"
              "cat > gs.input\necho '%!PS'\n");
    fs::permissions(fake, fs::perms::owner_all);
    const fs::path pdf = program / "any.pdf";
    test_support::write_file(pdf, magenta_pdf());
    const auto result = pdf_converter::convert_pdf(fake.string(), pdf.string(), "open sesame",
                                                   [](std::string_view) { return true; });
    EXPECT_TRUE(result.converted) << result.error;
    EXPECT_EQ(test_support::read_file(program / "gs.args").find("sesame"), std::string::npos);
    EXPECT_EQ(test_support::read_file(program / "gs.input"),
              "/PDFPassword <6f70656e20736573616d65> def\n");
}

// A PDF job's size is its file's from its identification on, before the
// conversion (the job log keeps jobs that brought data), and it stays with
// the settings the server stores for the job.
TEST_F(PdfConverterTest, APdfJobHasItsFilesSizeFromItsIdentificationOn) {
    ASSERT_TRUE(type);
    const fs::path pdf = program / "sized.pdf";
    const std::string contents = magenta_pdf();
    test_support::write_file(pdf, contents);
    MemArchive written;
    ASSERT_EQ(type->Identify(reinterpret_cast<const uint8_t*>(contents.data()),
                             int32_t(contents.size()), test_support::wide(pdf).c_str(), written),
              3);
    MemArchive identified = test_support::reading_copy(written);
    InterfacePtr<IHvUnknown> made(type->CreateConverter(identified), false);
    InterfacePtr<IHvFileToPS> converter = made.query<IHvFileToPS>();
    ASSERT_TRUE(converter);
    EXPECT_EQ(converter->GetDataSize(), int64_t(contents.size()));

    MemArchive saved;
    converter->SaveSettings(saved);
    MemArchive stored = test_support::reading_copy(saved);
    InterfacePtr<IHvUnknown> reloaded(type->CreateConverter(stored), false);
    ASSERT_TRUE(reloaded.query<IHvFileToPS>());
    EXPECT_EQ(reloaded.query<IHvFileToPS>()->GetDataSize(), int64_t(contents.size()));
}

// A sound PDF's page comes out as the PDF shows it, turned by its Rotate and
// cut to its CropBox, in the page size it asks for.
TEST_F(PdfConverterTest, PdfBecomesPostScriptThatRendersAsThePdfShows) {
    ASSERT_TRUE(type);
    struct Case {
        const char* name;
        std::string pdf;
        int width, height;
        std::pair<int, int> magenta, paper;
    } cases[] = {
        {"upright", magenta_pdf(), 100, 50, {20, 25}, {80, 25}},
        {"turned a quarter clockwise", magenta_pdf("", "/Rotate 90 "), 50, 100, {25, 20}, {25, 80}},
        {"turned half round", magenta_pdf("", "/Rotate 180 "), 100, 50, {80, 25}, {20, 25}},
        {"turned a quarter anticlockwise",
         magenta_pdf("", "/Rotate -90 "),
         50,
         100,
         {25, 80},
         {25, 20}},
        {"cut to its CropBox",
         magenta_pdf("", "/CropBox [25 0 100 50] "),
         100,
         50,
         {40, 25},
         {10, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = program / "magenta.pdf";
        test_support::write_file(pdf, c.pdf);
        const auto converted = convert(pdf);
        EXPECT_TRUE(converted->ended);
        EXPECT_EQ(converted->aborted, L"");
        ASSERT_EQ(converted->data.rfind("%!PS", 0), 0u);
        const Ripped ripped = rip(converted->data, c.width, c.height);
        EXPECT_EQ(ripped.text, "");
        ASSERT_EQ(ripped.pages.size(), 1u);
        const ReceivedPage& page = ripped.pages[0];
        ASSERT_EQ(page.width, c.width);
        ASSERT_EQ(page.height, c.height);
        const auto [mx, my] = c.magenta;
        const auto [px, py] = c.paper;
        EXPECT_EQ(std::vector<uint8_t>(page.at(mx, my), page.at(mx, my) + 4),
                  (std::vector<uint8_t>{0, 255, 0, 0}));
        EXPECT_EQ(std::vector<uint8_t>(page.at(px, py), page.at(px, py) + 4),
                  (std::vector<uint8_t>{0, 0, 0, 0}));
    }
}

// A PDF whole in its form but without a page that can be read fails with a
// PostScript error, rather than end as a job without pages.
TEST_F(PdfConverterTest, APdfWithoutAReadablePageFailsWithAnError) {
    ASSERT_TRUE(type);
    std::string pdf = magenta_pdf();
    pdf.replace(pdf.find("/Pages 2 0 R"), 12, "/Pages 9 0 R");
    test_support::write_file(program / "no-pages.pdf", pdf);
    const auto converted = convert(program / "no-pages.pdf");
    EXPECT_EQ(converted->aborted, L"");
    const Ripped ripped = rip(converted->data, 100, 50);
    EXPECT_TRUE(ripped.pages.empty());
    EXPECT_NE(
        ripped.text.find("%%[ Error: ioerror; OffendingCommand: PDFFileWithoutAReadablePage ]%%"),
        std::string::npos)
        << ripped.text;
}

// A font the PDF file does not embed is drawn in the interpreter's own
// substitute, as Ghostscript alone draws it.
TEST_F(PdfConverterTest, AFontTheFileDoesNotEmbedIsDrawn) {
    ASSERT_TRUE(type);
    test_support::write_file(program / "helvetica.pdf", helvetica_pdf());
    const auto converted = convert(program / "helvetica.pdf");
    EXPECT_EQ(converted->aborted, L"");
    const Ripped ripped = rip(converted->data, 300, 100);
    EXPECT_EQ(ripped.text, "");
    ASSERT_EQ(ripped.pages.size(), 1u);
    const ReceivedPage& page = ripped.pages[0];
    size_t inked = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            inked += page.at(x, y)[3] > 128;
    // "Hello" at 60 points covers a few thousand of the page's 30,000 pixels.
    EXPECT_GT(inked, 1000u);
    EXPECT_LT(inked, 10000u);
}

// A PDF that cannot be converted is aborted with all Ghostscript said of
// it, also when its reason follows Ghostscript's name on a line of its own.
TEST_F(PdfConverterTest, DamagedPdfIsAbortedWithItsWholeReason) {
    ASSERT_TRUE(type);
    const std::wstring lead = L"The PDF file could not be converted to PostScript: ";
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::wstring> said; // in this order
    } cases[] = {
        {"not a pdf at all",
         "%PDF-1.4\nthis is no pdf\n",
         {L"Couldn't initialise file.", L"No pages will be processed"}},
        {"cut short",
         magenta_pdf().substr(0, 60),
         {L"Couldn't initialise file.", L"no startxref token found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = program / "damaged.pdf";
        test_support::write_file(pdf, c.contents);
        const std::wstring aborted = convert(pdf)->aborted;
        ASSERT_EQ(aborted.rfind(lead, 0), 0u) << fs::path(aborted).string();
        size_t at = lead.size();
        for (const std::wstring& part : c.said) {
            at = aborted.find(part, at);
            EXPECT_NE(at, std::wstring::npos)
                << fs::path(part).string() << " in " << fs::path(aborted).string();
        }
        EXPECT_EQ(aborted.find(L"Ghostscript"), std::wstring::npos)
            << "no banner: " << fs::path(aborted).string();
    }
    const auto missing = convert(program / "missing.pdf");
    EXPECT_EQ(missing->aborted, L"The PDF file cannot be read.");
}

// A PDF that Ghostscript repairs prints what it could make of it, and the
// job is told to check its proof; a sound one is told nothing.
TEST_F(PdfConverterTest, RepairedPdfPrintsWithAWarning) {
    ASSERT_TRUE(type);
    const std::string whole = magenta_pdf();
    struct Case {
        const char* name;
        std::string contents;
        std::vector<std::wstring> warnings;
    } cases[] = {
        {"sound", whole, {}},
        {"cut before its cross-reference table",
         whole.substr(0, whole.find("xref")),
         {L"The PDF file was damaged and has been repaired; check the proof"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path pdf = program / "proof.pdf";
        test_support::write_file(pdf, c.contents);
        const auto converted = convert(pdf);
        EXPECT_TRUE(converted->ended);
        EXPECT_EQ(converted->aborted, L"");
        EXPECT_EQ(converted->data.rfind("%!PS", 0), 0u);
        EXPECT_EQ(warnings(), c.warnings);
    }
}

// What Ghostscript writes on its error output, as it writes it: the lines
// that say something are kept whole and in order, its chatter left out.
TEST(GhostscriptMessagesTest, KeepsWhatItSaysOfTheFileAndLeavesItsChatter) {
    struct Case {
        const char* name;
        const char* output;
        const char* said;
        bool damaged;
    } cases[] = {
        {"a reason below the name",
         "GPL Ghostscript 10.00.0: \n   **** This file requires a password for access.\n"
         "   **** Error: Couldn't initialise file.\n               Output may be incorrect.\n",
         "This file requires a password for access. Error: Couldn't initialise file. Output may be "
         "incorrect.",
         true},
        {"banner and pages of a sound file",
         "GPL Ghostscript 10.0.0 (2022-09-21)\nCopyright (C) 2022 Artifex Software, Inc."
         "  All rights reserved.\nThis software is supplied under the GNU AGPLv3 and comes"
         " with NO WARRANTY:\nsee the file COPYING for details.\nProcessing pages 1 "
         "through 2.\nPage 1\nPage 2\n",
         "", false},
        {"a PostScript error with its stacks",
         "Error: /undefined in --runpdf--\nAdditional information: [/PageSize [1e+30]]\n"
         "Operand stack:\n   --nostringval--   0\n\nExecution stack:\n   %interp_exit\n"
         "Dictionary stack:\n   --dict:769/1123(ro)(G)--\nCurrent allocation mode is local\n"
         "GPL Ghostscript 10.00.0: Unrecoverable error, exit code 1\n",
         "Error: /undefined in --runpdf-- Additional information: [/PageSize [1e+30]] "
         "Unrecoverable error, exit code 1",
         false},
        {"a repair and its plea",
         "Page 1\n\nThe following errors were encountered at least once while processing this "
         "file:\n\tno startxref token found\n\tPDF file was repaired\n\n   **** This file had "
         "errors that were repaired or ignored.\n   **** Please notify the author of the software "
         "that produced this\n   **** file that it does not follow the published format.\n\n",
         "The following errors were encountered at least once while processing this file: no "
         "startxref token found; "
         "PDF file was repaired",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pdf_converter::GhostscriptMessages read =
            pdf_converter::read_ghostscript_messages(c.output);
        EXPECT_EQ(read.said, c.said);
        EXPECT_EQ(read.damaged, c.damaged);
    }
}

// A "gs" that never answers: a halt or the time limit ends it, and it is
// gone by the time the conversion returns.
TEST_F(PdfConverterTest, SilentConversionIsHaltedOrTimedOutAndLeavesNoGhostscript) {
    const fs::path fake = program / "silent-gs";
    test_support::write_file(fake,
                             "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/gs.pid\"\nexec sleep 300\n");
    fs::permissions(fake, fs::perms::owner_all);
    const fs::path pdf = program / "any.pdf";
    test_support::write_file(pdf, magenta_pdf());
    struct Case {
        const char* name;
        bool halted;
        std::chrono::milliseconds limit;
        const char* error;
    } cases[] = {{"halted", true, std::chrono::minutes(15), ""},
                 {"timed out", false, std::chrono::milliseconds(300), "it took longer than"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(program / "gs.pid");
        pdf_converter::ConversionLimits limits;
        // Halted once the program has started.
        limits.stop_wanted = [&] { return c.halted && fs::exists(program / "gs.pid"); };
        limits.time_limit = c.limit;
        const auto result = pdf_converter::convert_pdf(
            fake.string(), pdf.string(), "", [](std::string_view) { return true; }, limits);
        EXPECT_FALSE(result.converted);
        EXPECT_EQ(result.stopped, c.halted);
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
        const pid_t gs = std::atoi(test_support::read_file(program / "gs.pid").c_str());
        ASSERT_GT(gs, 0);
        EXPECT_EQ(::kill(gs, 0), -1) << "gs still runs";
    }
}

size_t threads_running() {
    return size_t(std::distance(fs::directory_iterator("/proc/self/task"), {}));
}

// The plug-in starts Ghostscript through the server's one starter thread, so
// no thread of its own is left parked in its code once it is unloaded.
TEST(PdfConverterPlugin, LeavesNoThreadBehindWhenItIsUnloaded) {
    test_support::ScopedProgramFolder program;
    EXPECT_TRUE(test_support::open_english_catalogue());
    platform::ChildSpec server_child;
    server_child.arguments = {"true"};
    const pid_t started = platform::start_child(server_child);
    ASSERT_GT(started, 0);
    ASSERT_EQ(::waitpid(started, nullptr, 0), started);
    const size_t before = threads_running();

    fs::create_directories(program / "Plugins");
    fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "PdfConverter.hvp",
                  program / "Plugins" / "PdfConverter.hvp");
    std::vector<std::wstring> errors;
    ASSERT_TRUE(PluginRegistry::instance().load_folder(RIPAppObjConstructor::instance(), L"ENGLISH",
                                                       errors));
    {
        std::vector<HvRegistration> found;
        PluginRegistry::instance().find_type(HvFileToPSTypeName, found);
        ASSERT_EQ(found.size(), 1u);
        auto type = create_plugin_object<IHvFileToPSType>(found.front());
        ASSERT_TRUE(type);
        const fs::path pdf = program / "magenta.pdf";
        test_support::write_file(pdf, magenta_pdf());
        MemArchive settings;
        auto data =
            InterfacePtr<HvObject<CollectingSendData>>(new HvObject<CollectingSendData>(), false);
        InterfacePtr<IHvUnknown> made(type->CreateConverter(settings), false);
        auto job = InterfacePtr<HvObject<test_support::FakeJobInfo>>(
            new HvObject<test_support::FakeJobInfo>(), false);
        job->spool_path = test_support::wide(pdf);
        made.query<IHvFileToPS>()->Convert(data.get(), job.get(), nullptr);
        EXPECT_TRUE(data->ended);
        ASSERT_EQ(data->data.rfind("%!PS", 0), 0u) << "Ghostscript ran";
    }
    PluginRegistry::instance().unload_all();
    EXPECT_EQ(threads_running(), before);
}

} // namespace
