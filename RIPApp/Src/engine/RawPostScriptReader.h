#pragma once
// RawPostScriptReader: the source stage that reads a job's spool file back as
// it is, at the head of the job's RIP pipeline, made as
// HvObject<RawPostScriptReader> by the input types that need no converter.
// It sends the job's begin (with the job id and the file's path), the file's
// bytes in RawDataMessage blocks of the block size, and the job's end, then
// ends; a stop ends it between blocks. Its status is the number of bytes
// read, its progress 0 of 1 while it reads and 1 of 1 at the end.
//
// set_source opens the file on the creator's thread; everything else runs on
// the stage's own thread.

#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvRIPData.h"
#include "foundation/FileRef.h"
#include "foundation/StdPoG.h"

#include <cstdint>
#include <memory>
#include <string>

class RawPostScriptReader : public StdPoG {
public:
    // The block size of PostScript jobs.
    static constexpr int32_t postscript_block_size = 4096;

    // Keeps the job and its data for the job's life, and opens the file: a
    // missing one raises the open's osl_sys_error, an empty one
    // osl_sys_error with code 2 and no context.
    void set_source(InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvRIPData> data,
                    const std::wstring& path, int32_t block_size);

    void process() override;

protected:
    ~RawPostScriptReader() override = default;

private:
    std::unique_ptr<FileRef> file_;
    std::wstring path_;
    InterfacePtr<IHvJobInfo> job_;
    InterfacePtr<IHvRIPData> data_;
    int32_t block_size_ = postscript_block_size;
    uint64_t size_ = 0;
};

struct CoreParts;
// Makes the spool file reader the source of the input types that need no
// converter, with the block size of PostScript jobs.
void install_spool_file_reader(CoreParts& parts);
