#pragma once
// Job submission for input-method plug-ins. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvSendData;

class IHvJobSubmission : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvJobSubmission";
    static constexpr const char* interface_name = interface_name_text;

    // A new job id.
    virtual int32_t GetJobListKey() = 0;
    // The folder for a new spool file; the text stays valid until the next
    // call.
    virtual const wchar_t* GetSpoolFolder() = 0;
    // Keeps its place; does nothing.
    virtual void Reserved1(int32_t, int32_t) = 0;
    // The queued job's id in *job_id, or 0 when the file was refused: the
    // file is then still the caller's.
    virtual void SubmitFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                            const wchar_t* document_name, bool keep_job_name) = 0;
    // The stream for the job's data, with one reference for the caller, or
    // null.
    virtual IHvSendData* SubmitStream(int32_t* job_id, int32_t unused, const wchar_t* document_name,
                                      bool keep_job_name) = 0;

protected:
    ~IHvJobSubmission() = default;
};
