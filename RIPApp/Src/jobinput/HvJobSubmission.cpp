/*
 * Turns files and streams handed over by input plug-ins into jobs. A file becomes a job in the job
 * list, which is stored before the Scheduler is asked for a pass; a stream's job goes to the
 * Scheduler in a message, together with the stage that will receive the data. Both paths start
 * from the settings and input id kept in the object and run under one lock shared by the
 * submission objects. Exceptions are caught before they reach the plug-in, which learns of a
 * refusal from an id of 0 for a file or a null face for a stream.
 */
#include "jobinput/HvJobSubmission.h"

#include "core/CoreLog.h"
#include "core/HalvionPrefs.h"
#include "core/HvSendData.h"
#include "core/SchedulerLink.h"
#include "foundation/CriticalSection.h"
#include "foundation/HvObject.h"
#include "foundation/PathNames.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "jobinput/NewSpooledJobMessage.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "platform/FileOps.h"

#include <exception>
#include <memory>

namespace {

// Held for the whole of every submission of every input method.
CriticalSection& submission_lock() {
    // A local static is created on first use, and the language makes that safe between threads.
    // Being outside the class, it is one lock for the objects of all input methods.
    static CriticalSection section;
    return section;
}

std::wstring text_of(const wchar_t* text) {
    return text != nullptr ? text : L"";
}

void name_job(Job& job, const std::wstring& document_name, bool keep_job_name) {
    job.source_name = document_name;
    // The source name is recorded in either case; the flag only protects the name the job was
    // created with.
    if (!keep_job_name)
        job.set_name(document_name);
}

} // namespace

void* HvJobSubmission::find_interface(const char* const& name) {
    // The casts matter because the result travels as void* and must point at the face asked for.
    // The unknown interface is answered with the first face, also when asked through the second,
    // so that comparing those pointers identifies the object.
    if (is_unknown_interface(name) || names_interface(name, IHvJobSubmission::interface_name) ||
        names_interface(name, IHvUnknown::interface_name))
        return static_cast<IHvJobSubmission*>(this);
    if (names_interface(name, IHvJobSourceSubmission::interface_name))
        return static_cast<IHvJobSourceSubmission*>(&source_face_);
    return nullptr;
}

int32_t HvJobSubmission::GetJobListKey() {
    return the_prefs != nullptr ? the_prefs->get_job_list_key() : 0;
}

std::wstring spool_folder_for(const JobSettings& settings) {
    if (the_prefs == nullptr)
        return {};
    return settings.delete_input ? the_prefs->get_temp_files_folder()
                                 : the_prefs->get_saved_jobs_folder();
}

const wchar_t* HvJobSubmission::GetSpoolFolder() {
    CriticalSectionLock lock(submission_lock());
    // Kept in a member because the returned pointer refers to its buffer; a local string would be
    // gone on return.
    spool_folder_ = spool_folder_for(settings_);
    return spool_folder_.c_str();
}

void HvJobSubmission::set(const JobSettings& settings, int32_t input_id) {
    CriticalSectionLock lock(submission_lock());
    // Both values change under one lock, so a submission cannot combine new settings with the old
    // input id.
    settings_ = settings;
    input_id_ = input_id;
}

void HvJobSubmission::assign_settings(const JobSettings& settings) {
    CriticalSectionLock lock(submission_lock());
    settings_ = settings;
}

void HvJobSubmission::SubmitFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                                 const wchar_t* document_name, bool keep_job_name) {
    // Without a source, the search for a job already queued is skipped and no identity is
    // recorded.
    submit(job_id, path, delete_after_use, document_name, keep_job_name, nullptr);
}

void HvJobSubmission::SubmitSourceFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                                       const wchar_t* document_name, bool keep_job_name,
                                       const HvFileIdentity* source) {
    submit(job_id, path, delete_after_use, document_name, keep_job_name, source);
}

void HvJobSubmission::submit(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                             const wchar_t* document_name, bool keep_job_name,
                             const HvFileIdentity* source) {
    // Held from the search for the source to the storing of the job, so two submissions of one
    // source cannot both find it absent and queue it twice.
    CriticalSectionLock lock(submission_lock());
    if (job_id == nullptr)
        return;
    // Until the job is queued the answer is a refusal, so that the plug-in
    // keeps its file; the id taken stays used.
    *job_id = 0;
    // Nothing may unwind into the plug-in: a failure is logged.
    try {
        const std::wstring file_path = text_of(path);
        JobList* list = get_the_job_list();
        // An identity equal to the default one says nothing about the file. Without this test, two
        // files submitted with it would count as the same source.
        if (source != nullptr && *source != HvFileIdentity{} && list != nullptr) {
            if (const int32_t queued = list->find_source(*source); queued != 0) {
                log_info_line(L"Job " + std::to_wstring(queued) + L" was queued from " +
                              text_of(document_name) +
                              L" before the server stopped; the file is not queued again.");
                platform::remove_file(file_path);
                *job_id = queued;
                // Leaves before an id is taken. If job 17 holds the source, the answer is 17 and
                // the counter does not move.
                return;
            }
        }
        const int32_t id = GetJobListKey();
        const JobSettings settings = settings_;
        std::wstring error;
        std::unique_ptr<Job> job =
            Job::create_for_file(settings, input_id_, Job::source_spooled, get_file_name(file_path),
                                 file_path, id, &error);
        if (!job) {
            log_error_line(error);
            return;
        }
        name_job(*job, text_of(document_name), keep_job_name);
        // The caller and the input method must both agree to the deletion. With both agreeing,
        // settings_.keep_ripped set, and the job's own delete_input and keep_ripped both false,
        // the test below turns true back into false and the input stays.
        bool delete_input = delete_after_use && settings_.delete_input;
        // Input that must be kept for RIP'ed output the job itself would not keep.
        if (delete_input && settings_.keep_ripped && !job->settings.delete_input &&
            !job->settings.keep_ripped)
            delete_input = false;
        job->settings.delete_input = delete_input;
        if (source != nullptr)
            job->source_identity = *source;
        // Returning here destroys the new job with its pointer, and *job_id is still 0, so the
        // plug-in sees a refusal.
        if (list == nullptr) {
            log_missing_list(L"Job List");
            return;
        }
        // A job the list file does not hold is not queued: a restart would
        // not find it, and the plug-in would have let its file go.
        const std::wstring name = job->job_name;
        // The move leaves job empty, which is why its name was copied beforehand for the failure
        // line.
        if (!list->add_stored(std::move(job))) {
            log_error_line(L"Job " + std::to_wstring(id) + L" (" + name +
                           L") was not queued: the job list could not be saved.");
            return;
        }
        *job_id = id;
        // The id is written first. If this call throws, the failure is logged, but the plug-in
        // still gets the id of the job that is stored.
        ask_scheduler_for_pass();
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    } catch (const std::exception& e) {
        log_error_line(widen(e.what()));
    }
}

IHvSendData* HvJobSubmission::SubmitStream(int32_t* job_id, int32_t, const wchar_t* document_name,
                                           bool keep_job_name) {
    CriticalSectionLock lock(submission_lock());
    if (job_id == nullptr)
        return nullptr;
    // The null result marks a refusal here, not the id, which is already written when a later step
    // fails.
    try {
        *job_id = GetJobListKey();
        const JobSettings settings = settings_;
        auto* stream = new HvObject<HvSendData>();
        // Takes over the stream's first reference, so the early return and the exceptions below
        // free it. The raw stream pointer is valid only while a reference is held.
        const InterfacePtr<IPoG> stage(stream->stage_face(), false);
        std::unique_ptr<Job> job = Job::create_for_stream(settings, input_id_, *job_id);
        if (!job)
            return nullptr;
        name_job(*job, text_of(document_name), keep_job_name);
        // The stream carries the document's name, which its spool file is named after.
        stream->set_job(job->id, input_id_, job->source_name);
        if (!post_to_scheduler(
                new NewSpooledJobMessage(static_cast<uint32_t>(input_id_), std::move(job), stage)))
            log_missing_list(L"Scheduler");
        IHvSendData* face = stream->send_face();
        // The local stage pointer gives up its reference on return, so the plug-in needs one of
        // its own, which it has to release.
        face->AddRef();
        return face;
    } catch (...) {
        // Stops exceptions at the plug-in's boundary as submit does, but without a log line.
        return nullptr;
    }
}
