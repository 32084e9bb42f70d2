// The road of an HVF file: dropped into a hot folder of the running server,
// it is identified as HVF and becomes a job that prints without a RIP.

#include "core/AddedJobs.h"
#include "core/RIPTypeRegistry.h"
#include "core/StartUpFixture.h"
#include "foundation/MemArchive.h"
#include "hvf/BuiltinInputTypes.h"
#include "hvf/HVFRIPType.h"
#include "hvf/HVFWriter.h"
#include "hvf/PageMessages.h"
#include "hvf/StageRun.h"
#include "jobinput/FileToPSType.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobinput/JobInputParts.h"
#include "support/FakeJobInfo.h"
#include "support/FakePrinterType.h"

namespace {

namespace fs = std::filesystem;

class HVFHotFolderTest : public test_support::StartUpFixture {
protected:
    HVFHotFolderTest() {
        install_converter_parts(core_parts());
        install_job_input_parts(core_parts());
        install_builtin_input_types(core_parts());
        install("every_type");
        fs::copy_file(fs::path(VARONYX_PLUGIN_DIR) / "HotFolder.hvp",
                      program / "Plugins" / "HotFolder.hvp");
        types.add(test_support::make_proof_press());
    }
    ~HVFHotFolderTest() override {
        core_shut_down();
        core_parts() = stand_in_core_parts();
    }

    // A page of the Proof Press as the RIP writes it, in folder.
    void write_page(const fs::path& folder) {
        JobSettings settings;
        settings.set_printer_type_name(L"Proof Press 1");
        settings.set_media(L"NormalBond");
        settings.resolution_x = settings.resolution_y = 600.0;
        settings.set_page_size(L"Letter");
        MemArchive archive;
        settings.write(archive);
        MemArchive::Block block;
        uint32_t length = 0;
        archive.detach(block, length);

        InterfacePtr<HvObject<test_support::FakeJobInfo>> info(
            new HvObject<test_support::FakeJobInfo>(), false);
        info->job_id = 8;
        InterfacePtr<HVFWriter> writer(new HvObject<HVFWriter>(), false);
        writer->init(info.get(), test_support::wide(folder), false, false);
        writer->set_job_settings(std::vector<uint8_t>(block.get(), block.get() + length), 1, {});
        hvf_test::StageRun run;
        run.feed(new JobBeginMessage(1, 8, L"job"));
        run.feed(hvf_test::page_begin(120, 60, 600.0, 1, 4));
        for (int i = 0; i < 60; ++i)
            run.feed(hvf_test::cmyk_line(hvf_test::Bytes(480, 0)));
        run.feed(new PageEndMessage(1));
        run.feed(new JobEndMessage(1, true));
        run.run(*writer.get());
        ASSERT_EQ(run.failure(), L"");
    }

    test_support::FakePrinterTypes types;
    InterfacePtr<HvObject<test_support::AddedJobs>> added{new HvObject<test_support::AddedJobs>(),
                                                          false};
};

TEST_F(HVFHotFolderTest, AnHVFFileDroppedIntoAHotFolderBecomesAJobForThePrinter) {
    ASSERT_EQ(start(), L"");
    expect_first_start_lists();
    ASSERT_NE(get_hvf_type(), nullptr);
    EXPECT_NE(find_rip_type(L"Unsupported"), nullptr) << "made with it";
    InputList* inputs = get_the_input_list();
    ASSERT_NE(inputs, nullptr);
    inputs->add_input_method(find_input_method_type(L"Hot Folder")->create_input_method());
    inputs->set_running(true);
    get_the_job_list()->add_listener(added.get());

    write_page(program.path());
    fs::rename(program / "00000008 001.hvf", program / "Hot Folder" / "page.hvf");

    const int32_t id = added->wait_for_first();
    ASSERT_NE(id, 0) << "no job came";
    std::unique_ptr<Job> job(get_the_job_list()->get(id));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->get_rip_type(), get_hvf_type());
    EXPECT_EQ(job->rip_type_name, L"HVF");
    EXPECT_EQ(job->rip_kind, 4);
    EXPECT_FALSE(job->get_rip_type()->can_rip_now()) << "it goes straight to printing";
    EXPECT_EQ(job->width_pixels, 120);
    EXPECT_EQ(job->page_count, 1);
    EXPECT_EQ(job->get_settings().printer_type_name, L"Proof Press 1");
    EXPECT_EQ(job->get_settings().page_size, L"Letter");
}

} // namespace
