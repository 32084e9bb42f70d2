// HVF files submitted as jobs: the input type knows them by their header, and
// a job made from one takes its page from the file, its settings from the
// record the RIP stored there (or from its printer type and media texts),
// checked against the installed printer types, with the fixed values of a
// job that is only printed and the submitter's choices for this print.
#include "hvf/HVFRIPData.h"
#include "hvf/HVFRIPType.h"

#include "core/RIPTypeRegistry.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "hvf/HVFWriter.h"
#include "hvf/HvfFixture.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "hvf/TIFFFile.h"
#include "jobs/Job.h"
#include "support/FakeJobInfo.h"
#include "support/FakePrinterType.h"

#include <filesystem>

namespace {

using namespace hvf_test;
namespace fs = std::filesystem;

std::vector<uint8_t> stored(const JobSettings& settings) {
    MemArchive archive;
    settings.write(archive);
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    return std::vector<uint8_t>(block.get(), block.get() + length);
}

class HVFInputTypeTest : public HvfFixture {
protected:
    HVFInputTypeTest() {
        types.add(test_support::make_proof_press());
        types.add(test_support::make_simple_press());
    }

    // A page file of 60 x 30 pixels at 600 dpi as the RIP writes it, with the
    // given settings block (none when empty) and texts.
    std::wstring write_page(const std::vector<uint8_t>& block, std::vector<HVFWriter::Text> texts) {
        InterfacePtr<HvObject<test_support::FakeJobInfo>> info(
            new HvObject<test_support::FakeJobInfo>(), false);
        info->job_id = 40;
        InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
        writer->init(info.get(), test_support::wide(folder.path()), false, false);
        if (!block.empty() || !texts.empty())
            writer->set_job_settings(block, 2, std::move(texts));
        StageRun run;
        run.feed(new JobBeginMessage(1, 40, L"job"));
        run.feed(page_begin(60, 30, 600.0, 1, 1));
        for (int i = 0; i < 30; ++i)
            run.feed(gray_line(Bytes(60, 0)));
        run.feed(new PageEndMessage(1));
        run.feed(new JobEndMessage(1, true));
        run.run(*writer.get());
        EXPECT_EQ(run.failure(), L"");
        return path("00000040 001.hvf");
    }

    // A page as a writer that stored no settings record left it: the page
    // tags and the texts.
    std::wstring write_older_page(const std::wstring& printer_type, const std::wstring& media) {
        const std::wstring file = path("00000040 001.hvf");
        TIFFFile tiff;
        tiff.open(file, true, true);
        const uint32_t width = 60, length = 30, resolution[2] = {6000000, 10000};
        const uint16_t inch = 2;
        tiff.add_tag(0, 256, tiff_long, 1, &width);
        tiff.add_tag(0, 257, tiff_long, 1, &length);
        tiff.add_tag(0, 282, tiff_rational, 1, resolution);
        tiff.add_tag(0, 283, tiff_rational, 1, resolution);
        tiff.add_tag(0, 296, tiff_short, 1, &inch);
        for (const auto& [tag, text] :
             {std::pair{uint16_t(32771), printer_type}, std::pair{uint16_t(32772), media}}) {
            const std::u16string units = platform::to_utf16(text);
            tiff.add_tag(0, tag, tiff_wide, uint32_t(units.size()), units.data());
        }
        tiff.close();
        return file;
    }

    // A job for the file with the submitter's settings, as job creation makes
    // it: the file identified, its data applied.
    Job submitted(const std::wstring& file, const JobSettings& former,
                  int32_t source_kind = Job::source_spooled) {
        Job job(former, 0, source_kind, file);
        job.spool_path = file;
        const std::string header =
            read(fs::path(platform::to_utf8(file)).filename().string()).substr(0, 16);
        RIPTypeMatch match = type.identify(reinterpret_cast<const uint8_t*>(header.data()),
                                           int32_t(header.size()), file);
        EXPECT_EQ(match.certainty, RIPTypeMatch::certain);
        job.set_rip_data(match.data);
        job.rip_data->ApplyToJob(job);
        return job;
    }

    // What a RIP'ed job of the Proof Press carries in its file.
    static JobSettings proof_settings() {
        JobSettings s;
        s.set_printer_type_name(L"Proof Press 1");
        s.set_media(L"HWBond");
        s.resolution_x = s.resolution_y = 600.0;
        s.set_page_size(L"A4");
        s.set_input_slot(L"Tray2");
        s.rotation = 1;
        s.anti_aliasing = 3;
        s.scale = 0.5;
        s.scale_to_fit = true;
        s.page_range = true;
        s.rip_only = true;
        s.keep_ripped = true;
        s.hold_for_preview = true;
        s.copies = 9;
        s.set_tracking_code(L"stored code");
        return s;
    }

    // The settings of the input method that submits the file.
    static JobSettings submitter_settings() {
        JobSettings s;
        s.copies = 4;
        s.collate = true;
        s.reverse_order = false;
        s.stapling = 1;
        s.set_output_bin(L"Upper");
        s.create_archive = true;
        s.archive_ripped = true;
        s.archive_path = L"/archives";
        s.delete_input = false;
        s.set_tracking_code(L"submitter code");
        return s;
    }

    test_support::FakePrinterTypes types;
    HVFRIPType type;
};

TEST_F(HVFInputTypeTest, OnlyThePrivateHeaderIsHVF) {
    const std::vector<std::pair<std::string, bool>> headers = {
        {std::string("ii\x42\0", 4), true},  {std::string("mm\0\x42", 4), true},
        {std::string("II\x2A\0", 4), false}, {std::string("MM\0\x2A", 4), false},
        {std::string("ii\x2A\0", 4), false}, {std::string("mm\x42\0", 4), false},
        {std::string("ii\x42", 3), false},   {"%!PS-Adobe-3.0", false},
    };
    for (const auto& [header, hvf] : headers) {
        SCOPED_TRACE(header);
        RIPTypeMatch match = type.identify(reinterpret_cast<const uint8_t*>(header.data()),
                                           int32_t(header.size()), L"x");
        EXPECT_EQ(match.certainty, hvf ? RIPTypeMatch::certain : RIPTypeMatch::no_opinion);
        EXPECT_EQ(bool(match.data), hvf);
        if (hvf) {
            EXPECT_EQ(match.data->GetKind(), 4);
            EXPECT_TRUE(match.data->HasFixedSettings());
            EXPECT_EQ(std::wstring(match.data->GetTypeName()), L"HVF");
        }
    }
    EXPECT_EQ(find_rip_type(L"HVF"), &type);
    EXPECT_EQ(type.get_description(), L"Halvion Intermediate File");
    std::vector<std::wstring> extensions;
    type.get_extensions(extensions);
    EXPECT_EQ(extensions, std::vector<std::wstring>{L"hvf"});
    std::vector<int32_t> file_types;
    type.get_file_types(file_types);
    EXPECT_EQ(file_types, (std::vector<int32_t>{0x42494E41, 0x48765049}));
    EXPECT_FALSE(type.can_rip_now());
    EXPECT_FALSE(type.allows_anti_aliasing());
    EXPECT_EQ(error_of<osl_logic_error>([&] { type.create_pipeline({}, type.create_rip_data()); }),
              L"Cannot create HVF processor implicitly.");
}

TEST_F(HVFInputTypeTest, AJobTakesThePageAndStoredSettingsOfItsFileWithTheSubmittersPrintChoices) {
    const std::wstring file = write_page(stored(proof_settings()), {});
    const Job job = submitted(file, submitter_settings());

    EXPECT_EQ(job.width_pixels, 60);
    EXPECT_EQ(job.height_pixels, 30);
    EXPECT_TRUE(job.page_size_known);
    EXPECT_TRUE(job.resolution_known);
    EXPECT_EQ(job.page_count, 1);
    EXPECT_DOUBLE_EQ(job.width_inches, 0.1);
    EXPECT_DOUBLE_EQ(job.height_inches, 0.05);
    EXPECT_EQ(job.data_size, int64_t(fs::file_size(folder / "00000040 001.hvf")));
    ASSERT_EQ(job.files.size(), 1u);
    EXPECT_EQ(job.files[0].name, L"");
    EXPECT_EQ(job.files[0].size(), 0);

    const JobSettings& s = job.get_settings();
    EXPECT_EQ(s.printer_type_name, L"Proof Press 1");
    EXPECT_EQ(s.media_type, L"HWBond");
    EXPECT_EQ(s.page_size, L"A4");
    EXPECT_EQ(s.input_slot, L"") << "not a custom page size";
    // Fixed: nothing about the rendering can change.
    EXPECT_EQ(s.rotation, 2);
    EXPECT_EQ(s.anti_aliasing, 1);
    EXPECT_EQ(s.scale, 1.0);
    EXPECT_FALSE(s.scale_to_fit);
    EXPECT_FALSE(s.page_range);
    EXPECT_FALSE(s.rip_only);
    EXPECT_FALSE(s.keep_ripped);
    EXPECT_FALSE(s.hold_for_preview);
    // The submitter's: copies, finishing, output bin and the archive, which
    // keeps the input in place of the RIP'ed pages.
    EXPECT_EQ(s.copies, 4);
    EXPECT_TRUE(s.collate);
    EXPECT_FALSE(s.reverse_order);
    EXPECT_EQ(s.stapling, 1);
    EXPECT_EQ(s.output_bin, L"Upper");
    EXPECT_TRUE(s.create_archive);
    EXPECT_TRUE(s.archive_input);
    EXPECT_FALSE(s.archive_ripped);
    EXPECT_EQ(s.archive_path, L"/archives");
    EXPECT_FALSE(s.delete_input);
    EXPECT_EQ(s.tracking_code, L"stored code") << "a spooled job keeps the stored tracking code";
}

TEST_F(HVFInputTypeTest, AJobFromAnArchiveKeepsItsTrackingAndAKeptSourceIsNotDeleted) {
    JobSettings former = submitter_settings();
    former.keep_ripped = true;
    former.delete_input = true;
    former.set_tracking_description(L"submitter description");
    const Job job =
        submitted(write_page(stored(proof_settings()), {}), former, Job::source_recreated);
    EXPECT_EQ(job.get_settings().tracking_code, L"submitter code");
    EXPECT_EQ(job.get_settings().tracking_description, L"submitter description");
    EXPECT_FALSE(job.get_settings().delete_input);
}

TEST_F(HVFInputTypeTest, AFileWithoutSettingsTakesItsPrinterTypeMediaAndResolution) {
    for (const char* name : {"no settings record", "a damaged settings record"}) {
        SCOPED_TRACE(name);
        const std::wstring file =
            name[0] == 'n' ? write_older_page(L"Simple Press", L"Transparency")
                           : write_page({1, 2, 3, 4, 0xFF, 0xFF}, {{32770, L"unused"},
                                                                   {32771, L"Simple Press"},
                                                                   {32772, L"Transparency"}});
        const Job job = submitted(file, submitter_settings());
        const JobSettings& s = job.get_settings();
        EXPECT_EQ(s.printer_type_name, L"Simple Press");
        EXPECT_EQ(s.media_type, L"Transparency");
        EXPECT_EQ(s.resolution_x, 600.0);
        EXPECT_EQ(s.resolution_y, 600.0);
        EXPECT_EQ(s.page_size, find_loaded_printer_type(L"Simple Press")->get_default_page_size());
        EXPECT_EQ(s.copies, 4);
        fs::remove(folder / "00000040 001.hvf");
    }
}

TEST_F(HVFInputTypeTest, AFileForAPrinterTypeThatIsMissingOrCannotTakeItIsRefused) {
    const JobSettings former = submitter_settings();
    {
        const std::wstring file = write_older_page(L"Gone Press", L"Plain");
        Job job(former, 0, Job::source_spooled, file);
        job.spool_path = file;
        job.set_rip_data(type.create_rip_data());
        EXPECT_EQ(error_of<osl_runtime_error>([&] { job.rip_data->ApplyToJob(job); }),
                  format_text1(646, L"Gone Press"));
        EXPECT_EQ(job.get_settings().copies, 4) << "the settings are unchanged";
        fs::remove(folder / "00000040 001.hvf");
    }
    JobSettings fine = proof_settings();
    fine.set_printer_type_name(L"Simple Press");
    fine.resolution_x = fine.resolution_y = 1200.0;
    const std::wstring file = write_page(stored(fine), {});
    Job job(former, 0, Job::source_spooled, file);
    job.spool_path = file;
    job.set_rip_data(type.create_rip_data());
    const auto error = error_of<osl_runtime_error>([&] { job.rip_data->ApplyToJob(job); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with(get_text(343))) << *error;
    EXPECT_NE(error->find(L"1200"), std::wstring::npos) << *error;
    EXPECT_EQ(job.get_settings().copies, 4);
}

} // namespace
