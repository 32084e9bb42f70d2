// Job submission by input-method plug-ins: a submitted file becomes a queued
// job with the input method's settings and the names the plug-in gives, the
// delete-input choice follows the input method, failures are logged and lose
// nothing, and submissions from several threads get their own ids.

#include "SubmissionFixture.h"

#include "core/contract/IHvInputMethod.h"
#include "core/contract/IHvInputMethodType.h"
#include "core/contract/IHvJobSourceSubmission.h"
#include "core/contract/IHvSendData.h"
#include "foundation/HvObject.h"
#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "jobinput/HvJobSubmission.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using submission_test::SubmissionFixture;

constexpr int32_t input_id = 7;

class JobSubmissionTest : public SubmissionFixture {
protected:
    JobSubmissionTest() : submission(new HvObject<HvJobSubmission>(), false) {
        method_settings.copies = 3;
        method_settings.delete_input = false;
        submission->set(method_settings, input_id);
    }

    std::wstring text_file(const std::string& name = "doc.txt") {
        return make_file(name, "%TXT\nhello\n");
    }

    JobSettings method_settings;
    InterfacePtr<HvJobSubmission> submission;
};

TEST_F(JobSubmissionTest, SubmittedFileIsQueuedWithItsSettingsAndNames) {
    for (const bool keep_job_name : {false, true}) {
        SCOPED_TRACE(keep_job_name ? "keep job name" : "document name");
        int32_t id = 0;
        submission->SubmitFile(&id, text_file().c_str(), false, L"Quarterly Report", keep_job_name);
        std::unique_ptr<Job> job(list.get(id));
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->input_id, input_id);
        EXPECT_EQ(job->source_kind, Job::source_spooled);
        EXPECT_EQ(job->settings.copies, 3);
        EXPECT_EQ(job->rip_type_name, L"Plain Text");
        EXPECT_EQ(job->source_name, L"Quarterly Report");
        // Kept, the name is the one job creation gave: the file's.
        EXPECT_EQ(job->job_name, keep_job_name ? L"doc.txt" : L"Quarterly Report");
    }
    // Saved as soon as it is queued.
    JobList reread;
    reread.load(list.get_path());
    EXPECT_EQ(reread.get_order().size(), 2u);
    EXPECT_TRUE(new_log_lines().empty());
}

TEST_F(JobSubmissionTest, InputIsDeletedOnlyWhenBothSayDelete) {
    struct Case {
        bool delete_after_use, method_deletes, method_keeps_ripped, job_deletes;
    } cases[] = {
        {true, true, false, true},
        {true, false, false, false}, // the input method keeps its input files
        {false, true, false, false},
        {true, true, true, true}, // the job keeps its RIP'ed output itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.delete_after_use << c.method_deletes << c.method_keeps_ripped);
        method_settings.delete_input = c.method_deletes;
        method_settings.keep_ripped = c.method_keeps_ripped;
        submission->assign_settings(method_settings);
        int32_t id = 0;
        submission->SubmitFile(&id, text_file().c_str(), c.delete_after_use, L"doc", false);
        std::unique_ptr<Job> job(list.get(id));
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->settings.delete_input, c.job_deletes);
    }
}

// A refusal answers job id 0, so that the plug-in knows the file is still its
// own; the id it took stays used.
TEST_F(JobSubmissionTest, FailuresAreLoggedAnswerNoJobAndUseTheirId) {
    const int32_t before = prefs.get_job_list_key();
    int32_t first = -1;
    submission->SubmitFile(&first, make_file("x.bin", "\x01\x02 no type takes this").c_str(), false,
                           L"x", false);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(list.get_order().empty());
    // The error text of job creation, as an error line.
    EXPECT_EQ(new_log_lines().back(), get_text(254) + L"\t1");

    core_state().job_list = nullptr;
    int32_t second = -1;
    submission->SubmitFile(&second, text_file().c_str(), false, L"doc", false);
    core_state().job_list = &list;
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(list.get_order().empty());
    EXPECT_EQ(new_log_lines().back(), L"Initializer Error: \"Job List\" pointer is NULL.\t1");
    EXPECT_EQ(prefs.get_job_list_key(), before + 3) << "both refusals used an id";

    submission->SubmitFile(nullptr, text_file().c_str(), false, L"doc", false);
    EXPECT_TRUE(list.get_order().empty());
}

// A job the list file cannot take is not queued: the plug-in hears so (id
// 0) and keeps its file, and nothing of the job is left in the queue, which a
// restart would not find it in.
TEST_F(JobSubmissionTest, AJobTheListFileCannotTakeIsNotQueued) {
    const std::filesystem::path in_the_way = folders.program() / "jlist.dat.tmp";
    std::filesystem::create_directories(in_the_way / "a file");
    const std::wstring file = text_file();
    int32_t id = -1;
    submission->SubmitFile(&id, file.c_str(), true, L"doc", false);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(list.get_order().empty());
    EXPECT_TRUE(std::filesystem::exists(platform::to_utf8(file)));
    const auto lines = new_log_lines();
    ASSERT_EQ(lines.size(), 2u) << "the list's own line, then the submission's";
    EXPECT_TRUE(
        lines[0].starts_with(L"The job list could not be saved to \"" + list.get_path() + L"\": "));
    // The id taken for the job that was not queued is the last one given.
    EXPECT_EQ(lines[1], L"Job " + std::to_wstring(prefs.get_job_list_key() - 1) +
                            L" (doc) was not queued: the job list could not be saved.\t1");

    std::filesystem::remove_all(in_the_way);
    submission->SubmitFile(&id, file.c_str(), true, L"doc", false);
    EXPECT_NE(id, 0);
    JobList reread;
    reread.load(list.get_path());
    EXPECT_EQ(reread.get_order(), std::vector<int32_t>{id});
}

// A source offered again (the server stopped after queueing its job and
// before the plug-in let the file go) is answered with the job queued from
// it, also from the list a restart reads, and its second spool file goes; a
// source that differs in any part of its identity is another file.
TEST_F(JobSubmissionTest, ASourceQueuedAlreadyIsAnsweredWithItsJob) {
    auto* with_source = static_cast<IHvJobSourceSubmission*>(
        submission->QueryInterface(IHvJobSourceSubmission::interface_name_text));
    ASSERT_NE(with_source, nullptr);
    const InterfacePtr<IHvJobSourceSubmission> hold(with_source, false);
    const HvFileIdentity source{2049, 131, 12, 1700000000123456789, 0};
    int32_t first = 0;
    with_source->SubmitSourceFile(&first, text_file("first.txt").c_str(), true, L"proof.txt", false,
                                  &source);
    ASSERT_NE(first, 0);

    JobList reread;
    reread.load(list.get_path());
    std::unique_ptr<Job> stored(reread.get(first));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->source_identity, source) << "the restart's list knows the source";

    const std::wstring again = text_file("again.txt");
    int32_t id = -1;
    with_source->SubmitSourceFile(&id, again.c_str(), true, L"proof.txt", false, &source);
    EXPECT_EQ(id, first);
    EXPECT_EQ(list.get_order(), std::vector<int32_t>{first});
    EXPECT_FALSE(std::filesystem::exists(platform::to_utf8(again)))
        << "the second spool file is the server's";
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{L"Job " + std::to_wstring(first) +
                                        L" was queued from proof.txt before the server stopped; "
                                        L"the file is not queued again.\t0"});

    const HvFileIdentity others[] = {
        {2050, 131, 12, 1700000000123456789, 0}, {2049, 132, 12, 1700000000123456789, 0},
        {2049, 131, 13, 1700000000123456789, 0}, {2049, 131, 12, 1700000000123456788, 0},
        {2049, 131, 12, 1700000000123456789, 5}, {},
    };
    for (const HvFileIdentity& other : others) {
        SCOPED_TRACE(testing::Message() << other.device << " " << other.inode << " " << other.size
                                        << " " << other.modified_ns << " " << other.changed_ns);
        id = 0;
        with_source->SubmitSourceFile(&id, text_file().c_str(), true, L"proof.txt", false, &other);
        EXPECT_NE(id, 0);
        EXPECT_NE(id, first);
    }
    EXPECT_EQ(list.get_order().size(), 1 + std::size(others));
}

TEST_F(JobSubmissionTest, SubmissionsFromTwoThreadsGetTheirOwnIds) {
    const std::wstring a = text_file("a.txt"), b = text_file("b.txt");
    int32_t id_a = 0, id_b = 0;
    std::thread first([&] { submission->SubmitFile(&id_a, a.c_str(), false, L"a", false); });
    std::thread second([&] { submission->SubmitFile(&id_b, b.c_str(), false, L"b", false); });
    first.join();
    second.join();
    EXPECT_NE(id_a, id_b);
    EXPECT_EQ(list.get_order().size(), 2u);
}

TEST_F(JobSubmissionTest, SpoolFolderFollowsTheDeleteChoice) {
    EXPECT_EQ(std::wstring(submission->GetSpoolFolder()), prefs.get_saved_jobs_folder());
    method_settings.delete_input = true;
    submission->assign_settings(method_settings);
    EXPECT_EQ(std::wstring(submission->GetSpoolFolder()), prefs.get_temp_files_folder());
}

// The operator edits the input method while its plug-in asks for the folder:
// the plug-in reads whole settings, never half replaced ones (a race the
// thread sanitizer sees without the submission lock).
TEST_F(JobSubmissionTest, SpoolFolderIsReadUnderTheLockTheSettingsAreChangedUnder) {
    const std::wstring saved = prefs.get_saved_jobs_folder(), temp = prefs.get_temp_files_folder();
    std::thread editor([&] {
        JobSettings edited = method_settings;
        for (int i = 0; i < 200; ++i) {
            edited.delete_input = i % 2 == 0;
            edited.media_type = std::wstring(size_t(i % 50), L'm');
            submission->assign_settings(edited);
        }
    });
    for (int i = 0; i < 200; ++i) {
        const std::wstring folder = submission->GetSpoolFolder();
        ASSERT_TRUE(folder == saved || folder == temp) << "got " << platform::to_utf8(folder);
    }
    editor.join();
}

TEST_F(JobSubmissionTest, StreamWithoutIdPointerOrSchedulerIsHandled) {
    const int32_t before = prefs.get_job_list_key();
    EXPECT_EQ(submission->SubmitStream(nullptr, 0, L"net job", false), nullptr);
    EXPECT_EQ(prefs.get_job_list_key(), before + 1); // none used in between

    // No Scheduler: the stream still comes back; the job in the message that
    // nobody took is freed with it (the leak check would see it otherwise).
    int32_t id = 0;
    IHvSendData* data = submission->SubmitStream(&id, 0, L"net job", false);
    ASSERT_NE(data, nullptr);
    EXPECT_GT(id, before + 1);
    EXPECT_EQ(new_log_lines(),
              std::vector<std::wstring>{L"Initializer Error: \"Scheduler\" pointer is NULL.\t1"});
    data->Release();
}

TEST_F(JobSubmissionTest, AnswersItsNames) {
    for (const char* name : {"IHvJobSubmission", "IHvUnknown"}) {
        auto* face = static_cast<IHvUnknown*>(submission->QueryInterface(name));
        EXPECT_EQ(face, static_cast<IHvUnknown*>(submission.get())) << name;
        if (face != nullptr)
            face->Release();
    }
    EXPECT_EQ(submission->QueryInterface("IHvSendData"), nullptr);
}

// The input-method test plug-in, loaded through the loader, submits a file
// from its own thread.
TEST_F(JobSubmissionTest, InputMethodPluginSubmitsAFile) {
    std::vector<HvRegistration> found;
    PluginRegistry::instance().find_type(HvInputMethodTypeName, found);
    ASSERT_EQ(found.size(), 1u);
    auto type = create_plugin_object<IHvInputMethodType>(found[0]);
    ASSERT_TRUE(type);
    MemArchive no_settings;
    InterfacePtr<IHvInputMethod> method(
        type->CreateInputMethod(submission.get(), nullptr, nullptr, no_settings), false);
    ASSERT_TRUE(method);
    method->SetName((L"file " + text_file() + L"|Brochure").c_str());
    EXPECT_EQ(method->Start(), 0);
    method->Stop();
    auto jobs = queued_jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->job_name, L"Brochure");
    EXPECT_EQ(
        std::wstring(method->GetDescription()).rfind(L"id=" + std::to_wstring(jobs[0]->id), 0), 0u);
}

} // namespace
