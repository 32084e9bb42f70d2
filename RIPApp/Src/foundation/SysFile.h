#pragma once
// A file opened by its full path with explicit read and write access and share
// modes. Not open when made; open goes from not open to open, close (or the
// destructor) back. System failures throw osl_sys_error with the contexts
// "SF-1" to "SF-5"; use while not open, access the file was not opened for, and
// the 64-bit positioning (never offered) throw osl_logic_error.

#include "foundation/IDiskFile.h"
#include "platform/NativeFile.h"

#include <string>

class SysFile : public IDiskFile {
public:
    SysFile() = default;
    ~SysFile() override { close(); }

    // create: the create options 0 to 4 of FolderSpec::open_file. A failure
    // leaves the file as it was, open or not. Opening an open SysFile closes
    // its former file once the new one is open.
    void open(const std::wstring& path, int create, bool readable, bool writable, bool share_read,
              bool share_write);
    void close();
    // Flushes what was written to the disk and closes, both checked: a file
    // that must be whole before it is used (a spool file) ends this way. A
    // failure raises osl_sys_error with context "SF-5", a write the disk
    // refused late; the file is closed either way.
    void commit();
    bool is_open() const { return open_; }

    uint32_t setpos(int32_t position) override;
    uint32_t setpos8(uint32_t low, uint32_t high) override;
    uint32_t getpos() override;
    uint64_t getpos8() override;
    uint32_t read(void* buffer, uint32_t count) override;
    bool write(const void* buffer, uint32_t count) override;

private:
    bool open_ = false;
    bool readable_ = false;
    bool writable_ = false;
    platform::NativeFile file_;
};
