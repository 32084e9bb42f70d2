#pragma once
// HvJobSubmission: the host object behind IHvJobSubmission, one per
// configured input method, made as HvObject<HvJobSubmission>. It carries the
// input method's id and the job settings its new jobs start from.
//
// A plug-in submits a finished file (SubmitFile: the file is identified and
// its job added to the job list; SubmitSourceFile, on the second face, does
// the same for a file the job remembers the source of, and answers a source
// already queued with its job) or streams a job (SubmitStream: a PostScript
// job goes to the Scheduler with the stream that feeds its spool pipeline).
// Submissions of every input method are handled one at a time under one
// process-wide lock; GetJobListKey takes no lock of ours.
//
// Threads: the operations of IHvJobSubmission run on the plug-in's threads;
// set and assign_settings on the user-interface thread, under the
// submission lock, which SubmitFile, SubmitStream and GetSpoolFolder take
// too, so that none of them reads settings half replaced.

#include "core/contract/IHvJobSourceSubmission.h"
#include "core/contract/IHvJobSubmission.h"
#include "jobs/JobSettings.h"

#include <cstdint>
#include <string>

class HvJobSubmission : public IHvJobSubmission {
public:
    HvJobSubmission() = default;

    // "IHvUnknown" (the server's own constant), then "IHvJobSubmission" and
    // "IHvUnknown" by their texts, and "IHvJobSourceSubmission".
    void* find_interface(const char* const& name);

    // A new job id from the preferences' counter (saved at once); 0 without
    // preferences.
    int32_t GetJobListKey() override;
    // The temporary-files folder when the input method deletes its input
    // files after use, else the saved-jobs folder. Valid until the next call.
    const wchar_t* GetSpoolFolder() override;
    void Reserved1(int32_t, int32_t) override {}
    // *job_id is the queued job's id, or 0 when no job was queued (the file
    // is refused: job creation or the job list failed).
    void SubmitFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                    const wchar_t* document_name, bool keep_job_name) override;
    // SubmitFile for a job that records *source, unless a job of the list
    // records it already (the source was queued, and the server stopped
    // before the plug-in let it go): *job_id is then that job's id and path
    // is deleted.
    void SubmitSourceFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                          const wchar_t* document_name, bool keep_job_name,
                          const HvFileIdentity* source);
    IHvSendData* SubmitStream(int32_t* job_id, int32_t unused, const wchar_t* document_name,
                              bool keep_job_name) override;

    void set(const JobSettings& settings, int32_t input_id);
    const JobSettings& get_settings() const { return settings_; }
    void assign_settings(const JobSettings& settings);
    int32_t get_input_id() const { return input_id_; }

protected:
    ~HvJobSubmission() = default;

private:
    // The second face; its count and query are the object's own.
    class SourceFace final : public IHvJobSourceSubmission {
    public:
        explicit SourceFace(HvJobSubmission& owner) : owner_(owner) {}
        void* QueryInterface(const char* const& name) override {
            return owner_.QueryInterface(name);
        }
        void AddRef() override { owner_.AddRef(); }
        void Release() override { owner_.Release(); }
        void SubmitSourceFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                              const wchar_t* document_name, bool keep_job_name,
                              const HvFileIdentity* source) override {
            owner_.SubmitSourceFile(job_id, path, delete_after_use, document_name, keep_job_name,
                                    source);
        }

    private:
        HvJobSubmission& owner_;
    };

    void submit(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                const wchar_t* document_name, bool keep_job_name, const HvFileIdentity* source);

    SourceFace source_face_{*this};
    JobSettings settings_;
    int32_t input_id_ = 0;
    std::wstring spool_folder_;
};

// Where new spool files of jobs with those settings go: the temporary-files
// folder when the input is deleted after use, else the saved-jobs folder;
// empty without preferences.
std::wstring spool_folder_for(const JobSettings& settings);
