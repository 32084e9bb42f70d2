#pragma once
// A second face of the server's job submission, asked for by QueryInterface
// on IHvJobSubmission: a file submitted with the identity of the file it came
// from, so that the job remembers its source. An input method that takes a
// file, queues it and only then removes it asks with it, and a source offered
// again after a kill between those two steps is answered with the job queued
// from it, not queued a second time. Implemented by the server.

#include "foundation/IHvUnknown.h"

#include <cstdint>

// What tells one file apart from another while it exists: its file system
// and inode, with its size and modification time so that a reused inode is
// another file. changed_ns (the inode change time) is 0 where the caller's own
// steps change it (a hard link made to the file), else it tells a file put
// back in its place by a rename from one that never moved.
struct HvFileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;

    bool operator==(const HvFileIdentity&) const = default;
};

class IHvJobSourceSubmission : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvJobSourceSubmission";
    static constexpr const char* interface_name = interface_name_text;

    // IHvJobSubmission::SubmitFile for the file at path made from the source
    // of identity *source. When a queued job was made from that source
    // already, *job_id is that job's id and path (the caller's second spool
    // file of it) is deleted; the caller then lets the source go as after a
    // submission.
    virtual void SubmitSourceFile(int32_t* job_id, const wchar_t* path, bool delete_after_use,
                                  const wchar_t* document_name, bool keep_job_name,
                                  const HvFileIdentity* source) = 0;

protected:
    ~IHvJobSourceSubmission() = default;
};
