/*
 * Replays a spool file as the message stream that starts a RIP pipeline. set_source has to succeed
 * first, since process refuses to run without the open file. process then sends the begin, the
 * data blocks and the end, in that order. install_spool_file_reader stores in CoreParts the
 * factory that creates a reader and gives it its file in one step.
 */
#include "engine/RawPostScriptReader.h"

#include "core/CoreParts.h"
#include "foundation/FolderSpec.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"

namespace {

constexpr int open_existing = 2;

} // namespace

void RawPostScriptReader::set_source(InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvRIPData> data,
                                     const std::wstring& path, int32_t block_size) {
    if (block_size <= 0)
        throw osl_logic_error(L"RawPostScriptReader: the block size must be positive.");
    path_ = path;
    block_size_ = block_size;
    job_ = std::move(job);
    data_ = std::move(data);
    // An empty FolderSpec takes the path as it is.
    const FolderSpec anywhere;
    file_ = anywhere.open_file(path_, open_existing, 0, true, true, false);
    size_ = anywhere.get_file_size(path_);
    // An empty file fails here, in the caller of set_source, instead of running later as a job
    // without data.
    if (size_ == 0)
        throw osl_sys_error(platform::ERROR_FILE_NOT_FOUND, nullptr);
}

void RawPostScriptReader::process() {
    if (!file_)
        throw osl_logic_error(L"RawPostScriptReader: started without a file.");
    // Pass-through messages go downstream (the auxiliary destination).
    forward(new JobBeginMessage(id_, job_ ? job_->GetJobId() : 0, path_));
    IMessageDest* downstream = aux_destination_ ? aux_destination_.get() : destination_.get();
    set_progress(0, 1);
    for (;;) {
        // Each read needs a new block because the send gives the old one away. With full reads a
        // 10000-byte file goes out as 4096, 4096 and 1808 bytes, and the read of 0 ends the loop.
        RawDataMessage::Block block(new uint8_t[static_cast<size_t>(block_size_)]);
        const uint32_t length = file_->read(block.get(), static_cast<uint32_t>(block_size_));
        if (length == 0)
            break;
        if (downstream != nullptr)
            send_raw_data(downstream, std::move(block), static_cast<int32_t>(length));
        status_ += static_cast<int32_t>(length);
        // Without this call a stop would go unnoticed until the whole file had been read.
        handle_pending_messages();
    }
    forward(new JobEndMessage(id_, true));
    set_progress(1, 1);
}

void install_spool_file_reader(CoreParts& parts) {
    parts.make_spool_file_reader = [](InterfacePtr<IHvJobInfo> job, InterfacePtr<IHvRIPData> data,
                                      const std::wstring& path) {
        auto* reader = new HvObject<RawPostScriptReader>();
        // The pointer holds the reader before set_source can throw, so a failed open releases it.
        InterfacePtr<IPoG> stage(static_cast<IPoG*>(reader), false);
        reader->set_source(std::move(job), std::move(data), path,
                           RawPostScriptReader::postscript_block_size);
        return stage;
    };
}
