#pragma once
// Saving a file so that it is never seen half-written: the bytes go to a
// temporary file beside the target (the target's name plus ".tmp" unless told
// otherwise), every write is checked, the file is flushed to disk and closed
// with the close checked too (it can be the first report of a failed write),
// then moved over the target and the folder flushed, so that the new name
// survives a crash. On any failure before the move the temporary file is
// removed and the target keeps what it held.
//
// States: closed -> open (open) -> closed by commit or discard, or by the
// destructor, which discards. After a failed write every later write and the
// commit answer that first error.
//
// Every operation answers 0 or the errno value of the failure. Paths are in
// the kernel's form (KernelPath.h). One thread at a time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

namespace platform {

struct SaveRules {
    // Permission bits of the new file; the process's umask applies unless
    // exact_mode asks for them as given.
    mode_t mode = 0666;
    bool exact_mode = false;
    // false: a target that exists stays as it is and commit answers EEXIST.
    bool replace = true;
    // The temporary file's name; empty for the target's name plus ".tmp".
    std::string temporary;
};

class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave() { discard(); }
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // Makes the temporary file afresh: whatever has that name (a stale file,
    // a link) is removed first, so the new file has exactly its own rules.
    int open(const std::string& target, const SaveRules& rules = {});
    bool is_open() const { return fd_ >= 0; }

    // Appends the bytes.
    int write(const void* data, size_t length);
    // Writes the bytes at an offset; later appends go on from the end of the
    // furthest write.
    int write_at(uint64_t offset, const void* data, size_t length);
    // Reads back what was written, as far as the file reaches (done tells).
    int read_at(uint64_t offset, void* data, size_t length, size_t& done) const;
    // The temporary file's descriptor, for a writer that writes the file
    // through a descriptor of its own (a library of a file format): it writes
    // through a dup of it, and what it wrote is flushed by the commit. It
    // stays the save's; -1 when none is open.
    int descriptor() const { return fd_; }
    // Flushes, closes and moves the file over the target, then flushes the
    // folder. A failure to flush the folder (the target already holds the new
    // bytes) is answered too, except where the file system cannot flush one.
    int commit();
    // The same, to the first free name of name_of(1) .. name_of(count)
    // instead of the target, never over an existing file; the name it took in
    // taken. EEXIST when none is free.
    int commit_to_free_name(const std::function<std::string(int)>& name_of, int count,
                            std::string& taken);
    // Closes and removes the temporary file; the target is untouched.
    void discard();

private:
    int fail(int error);
    // Flushes and closes the file; its first error.
    int close_flushed();

    int fd_ = -1;
    int error_ = 0;
    uint64_t end_ = 0;
    std::string target_;
    std::string temporary_;
    bool replace_ = true;
};

// open, write the bytes, commit.
int save_file(const std::string& target, const void* data, size_t length,
              const SaveRules& rules = {});

} // namespace platform
