// One stored file of a job archive: compressed into the data area as it is
// read, and restored from there into this server's folders.
#include "jobs/CJobArchive.h"

#include "core/HalvionPrefs.h"
#include "foundation/FileNames.h"
#include "foundation/FileUtilities.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobArchiveTags_private.h"
#include "jobs/JobArchiveZlib_private.h"
#include "platform/AtomicSave.h"
#include "platform/FullIo.h"
#include "platform/KernelPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

using namespace job_archive_tags;

namespace {

constexpr uint32_t piece_size = 16384;
constexpr uint32_t file_in_the_way_text = 279;
constexpr uint32_t output_size = 32768;

// A file of the job's being read into the archive, closed with its holder.
class InputFile {
public:
    explicit InputFile(const std::wstring& path) {
        if (const auto native = platform::kernel_path(path))
            fd_ = ::open(native->c_str(), O_RDONLY | O_CLOEXEC);
    }
    ~InputFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // Exactly length bytes, or false.
    bool read(uint8_t* buffer, size_t length) {
        size_t done = 0;
        return platform::read_fully(fd_, buffer, length, done) == 0 && done == length;
    }

private:
    int fd_ = -1;
};

// Where a stored file of the kind is restored.
std::optional<std::wstring> folder_for_kind(uint32_t kind) {
    if (the_prefs == nullptr)
        return std::nullopt;
    switch (kind) {
    case CJobArchive::original_document:
        return the_prefs->get_saved_jobs_folder();
    case CJobArchive::intermediate_file:
        return the_prefs->get_riped_pages_folder();
    default:
        return the_prefs->get_temp_files_folder();
    }
}

// The name a stored file may be restored under: its last component,
// repaired; none for a name that names no file.
std::optional<std::wstring> restorable_name(const std::wstring& stored) {
    std::wstring name = get_last_component(stored);
    if (!name.empty() && is_path_separator(name.back()))
        return std::nullopt;
    if (name.empty() || name == L"." || name == L"..")
        return std::nullopt;
    make_legal_file_name(name);
    return name;
}

} // namespace

bool CJobArchive::add_file(const std::wstring& path, uint32_t kind, CJobArchiveObserver* observer) {
    if (failed_)
        return fail(observer);
    const Outcome outcome = guarded([&] {
        CJobArchiveSyntax::CDirectory* directory = syntax_.new_directory();
        const std::wstring name = get_file_name(path);
        const int32_t length = get_file_size(path);
        if (length <= 0)
            return Outcome::failed;
        if (observer != nullptr && !observer->begin_file(name, uint32_t(length)))
            return Outcome::cancelled;
        directory->set_u32(tag_file_kind, kind);
        directory->set_u32(tag_file_length, uint32_t(length));
        directory->set_u32(tag_stored_length, uint32_t(length));
        directory->set_u32(tag_encoding, encoding_deflate);
        // A long name lies in the data area just before the stored bytes.
        directory->set_string(tag_file_name, name);

        InputFile file(path);
        ArchiveZStream deflater(ArchiveZStream::deflating);
        if (!file.is_open() || !deflater.is_started())
            return Outcome::failed;
        const uint64_t data_offset = syntax_.get_position();
        z_stream& z = deflater.get();
        std::array<uint8_t, piece_size> piece;
        std::array<uint8_t, output_size> output;
        uint64_t stored = 0;
        // Deflates what is in the stream's input, writing each output buffer
        // as it comes; finishing runs on to the end of the stream. False on
        // any other result.
        auto pump = [&](int flush) {
            int result;
            do {
                z.next_out = output.data();
                z.avail_out = output_size;
                result = deflate(&z, flush);
                const bool progressing = result == Z_OK || result == Z_STREAM_END ||
                                         (result == Z_BUF_ERROR && flush == Z_NO_FLUSH);
                if (!progressing)
                    return false;
                const uint32_t produced = output_size - z.avail_out;
                if (produced > 0)
                    syntax_.write(output.data(), produced);
                stored += produced;
            } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
            return true;
        };
        for (uint32_t remaining = uint32_t(length); remaining > 0;) {
            const uint32_t size = std::min(remaining, piece_size);
            if (!file.read(piece.data(), size))
                return Outcome::failed;
            remaining -= size;
            z.next_in = piece.data();
            z.avail_in = size;
            if (!pump(Z_NO_FLUSH))
                return Outcome::failed;
            if (observer != nullptr && !observer->progress(name, size, size))
                return Outcome::cancelled;
        }
        if (!pump(Z_FINISH) || stored > UINT32_MAX)
            return Outcome::failed;
        directory->set_u32(tag_stored_length, uint32_t(stored));
        directory->set_int64(tag_data_offset, data_offset);
        if (!deflater.end())
            return Outcome::failed;
        return Outcome::done;
    });
    return conclude(outcome, observer);
}

bool CJobArchive::extract_file(size_t index, std::wstring& path_out, uint32_t& kind_out,
                               CJobArchiveObserver* observer) {
    if (failed_)
        return fail(observer);
    const Outcome outcome = guarded([&] {
        CJobArchiveSyntax::CDirectory* directory = syntax_.directory(index);
        const uint32_t kind = directory->get_u32(tag_file_kind);
        const uint64_t data_offset = directory->get_int64(tag_data_offset);
        const uint32_t length = directory->get_u32(tag_file_length);
        const uint32_t stored = directory->get_u32(tag_stored_length);
        const uint32_t encoding = directory->get_u32(tag_encoding);
        const std::wstring stored_name = directory->get_string(tag_file_name);
        kind_out = kind;
        if (observer != nullptr && !observer->begin_file(stored_name, length))
            return Outcome::cancelled;

        const auto name = restorable_name(stored_name);
        const auto folder = folder_for_kind(kind);
        if (!name || !folder)
            return Outcome::failed;
        const std::wstring target = make_entry_name(*folder, *name, archive_number_);
        path_out = target;
        if (kind == original_document) {
            job_->set_spool_path(target);
        } else if (kind == intermediate_file) {
            job_->add_file(target, {});
            job_->page_count = int32_t(job_->files.size());
        }

        const uint64_t size = syntax_.get_file_size();
        if (stored > size || data_offset > size - stored)
            return Outcome::failed;
        if (encoding != encoding_deflate && encoding != encoding_stored)
            return Outcome::failed;
        // Restored whole or not at all, and never over a file already there:
        // the entry names of an import are its own.
        const auto native = platform::kernel_path(target);
        if (!native)
            return Outcome::failed;
        // A file of that name (an earlier import under a counter that was
        // reset, or somebody's own) is named, so that it can be moved away.
        const auto in_the_way = [&] {
            error_text_ = format_text1(file_in_the_way_text, target);
            return Outcome::failed;
        };
        if (::access(native->c_str(), F_OK) == 0)
            return in_the_way();
        platform::AtomicSave file;
        platform::SaveRules rules;
        rules.replace = false;
        if (file.open(*native, rules) != 0)
            return Outcome::failed;
        ArchiveZStream inflater(ArchiveZStream::inflating);
        if (encoding == encoding_deflate && !inflater.is_started())
            return Outcome::failed;

        syntax_.seek(data_offset);
        z_stream& z = inflater.get();
        std::array<uint8_t, piece_size> piece;
        std::array<uint8_t, output_size> output;
        uint64_t written = 0;
        bool ended = false;
        for (uint32_t remaining = stored; remaining > 0 && !ended;) {
            const uint32_t size_of_piece = std::min(remaining, piece_size);
            syntax_.read(piece.data(), size_of_piece);
            remaining -= size_of_piece;
            uint32_t produced_for_piece = 0;
            if (encoding == encoding_stored) {
                if (file.write(piece.data(), size_of_piece) != 0)
                    return Outcome::failed;
                produced_for_piece = size_of_piece;
            } else {
                z.next_in = piece.data();
                z.avail_in = size_of_piece;
                do {
                    z.next_out = output.data();
                    z.avail_out = output_size;
                    const int result = inflate(&z, Z_NO_FLUSH);
                    if (result == Z_STREAM_END)
                        ended = true;
                    else if (result != Z_OK && !(result == Z_BUF_ERROR && z.avail_in == 0))
                        return Outcome::failed;
                    const uint32_t produced = output_size - z.avail_out;
                    // A stream that gives more than the file's length is
                    // damaged, or made to fill the disk.
                    if (written + produced > length || file.write(output.data(), produced) != 0)
                        return Outcome::failed;
                    written += produced;
                    produced_for_piece += produced;
                } while (z.avail_out == 0 && !ended);
            }
            if (observer != nullptr &&
                !observer->progress(stored_name, produced_for_piece, produced_for_piece))
                return Outcome::cancelled;
        }
        if (encoding == encoding_stored)
            ended = true;
        // A stream cut short would leave a shorter file looking complete.
        if (!ended || !inflater.end())
            return Outcome::failed;
        if (const int committed = file.commit(); committed != 0)
            return committed == EEXIST ? in_the_way() : Outcome::failed;
        // Only what this import put in place is taken back when it fails.
        restored_.push_back(target);
        return Outcome::done;
    });
    return conclude(outcome, observer);
}
