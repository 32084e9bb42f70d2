#pragma once
// A file opened inside a folder by FolderSpec::open_file. It is open from its
// making until it is closed or deleted; its owner is whoever called open_file.
// System failures throw osl_sys_error with the contexts "FS-21" to "FS-26".

#include "foundation/IDiskFile.h"
#include "platform/NativeFile.h"

class FolderSpec;

class FileRef : public IDiskFile {
public:
    ~FileRef() override = default;

    uint32_t setpos(int32_t position) override;
    uint32_t setpos8(uint32_t low, uint32_t high) override;
    uint32_t getpos() override;
    uint64_t getpos8() override;
    uint32_t read(void* buffer, uint32_t count) override;
    bool write(const void* buffer, uint32_t count) override;

    bool is_open() const { return file_.is_open(); }
    void close() { file_.close(); }

private:
    friend class FolderSpec;
    explicit FileRef(platform::NativeFile file) : file_(std::move(file)) {}

    platform::NativeFile file_;
};
