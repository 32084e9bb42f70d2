/*
 * Reads and writes the archive container: a header, then data and directories chained by 64-bit
 * offsets. For writing, bytes go through save_ at write_position_, directories are held in memory,
 * and close writes the chain and commits the file. For reading, open checks the header and loads
 * the whole chain, and later reads use the position of file_. Failures are thrown with a catalogue
 * text number, and failed_ makes close discard instead of commit.
 */
#include "jobs/CJobArchiveSyntax.h"

#include "foundation/FileRef.h"
#include "foundation/FileUtilities.h"
#include "foundation/FolderSpec.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobArchiveBytes_private.h"
#include "platform/KernelPath.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

using namespace job_archive_bytes;

constexpr std::array<uint8_t, 8> signature = {0x89, 0x5A, 0x65, 0x6C, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t byte_order_word = 0x01020304;
// The signature takes bytes 0 to 7 and the byte-order word bytes 8 to 11, so the first directory's
// offset starts at 12.
constexpr uint64_t first_directory_field = 12;
// A directory of no entries: its count and the offset of the next one.
constexpr uint64_t smallest_directory = 2 + 8;

// The folder of path and the name in it; false when path names no existing
// folder (a bare name would otherwise reach the process's current folder).
bool split_archive_path(const std::wstring& path, FolderSpec& folder, std::wstring& name) {
    split_file_path_str(path, folder, name);
    return !folder.is_empty() && !name.empty();
}

} // namespace

CJobArchiveSyntaxException::CJobArchiveSyntaxException(uint32_t text_number)
    : osl_runtime_error(get_text(text_number)) {}

// Gives the size of a single value of the type; 0 marks a type that is not known.
uint32_t archive_value_size(uint16_t type) {
    switch (type) {
    case archive_byte:
    case archive_char:
    case archive_s8:
    case archive_undefined:
        return 1;
    case archive_u16:
    case archive_s16:
        return 2;
    case archive_u32:
    case archive_s32:
    case archive_float:
        return 4;
    case archive_ratio:
    case archive_sratio:
    case archive_double:
    case archive_u64:
        return 8;
    default:
        return 0;
    }
}

CJobArchiveSyntax::CJobArchiveSyntax() = default;

CJobArchiveSyntax::~CJobArchiveSyntax() {
    try {
        close();
    } catch (...) {
        // close has already removed what it could not finish.
    }
}

void CJobArchiveSyntax::open(const std::wstring& path, bool read) {
    // Refused before anything is changed, so the archive already open stays usable.
    if (is_open())
        throw CJobArchiveSyntaxException(276);
    if (read)
        open_for_reading(path);
    else
        create(path);
}

void CJobArchiveSyntax::create(const std::wstring& path) {
    path_ = path;
    reading_ = false;
    try {
        FolderSpec folder;
        std::wstring name;
        const auto native = platform::kernel_path(path);
        if (!split_archive_path(path, folder, name) || !native)
            throw CJobArchiveSyntaxException(278);
        // Born private, and put in place only when the chain is written: a
        // failed export leaves an archive of that name as it was.
        platform::SaveRules rules;
        rules.mode = 0600;
        if (save_.open(*native, rules) != 0)
            throw CJobArchiveSyntaxException(278);
        created_ = true;
        write_position_ = 0;
        same_byte_order_ = true;
        // Zeroed, so the first directory's offset reads 0, an empty chain, until write_chain fills
        // it in.
        uint8_t header[header_size] = {};
        std::copy(signature.begin(), signature.end(), header);
        store<uint32_t>(header + 8, byte_order_word);
        write(header, sizeof header);
        // Directory 0 exists from the start, so the caller can fill it before adding others.
        directories_.push_back(std::make_unique<CDirectory>(*this, 0));
    } catch (const osl_exception&) {
        failed_ = true;
        throw CJobArchiveSyntaxException(278);
    }
}

void CJobArchiveSyntax::open_for_reading(const std::wstring& path) {
    path_ = path;
    reading_ = true;
    FolderSpec folder;
    std::wstring name;
    if (!split_archive_path(path, folder, name) || !folder.exists(name)) {
        failed_ = true;
        throw CJobArchiveSyntaxException(277);
    }
    // Only the signature and the byte-order word are read here; the offset after them can be
    // decoded only once the byte order is known.
    uint8_t header[12];
    try {
        file_ = folder.open_file(name, 2, 0, true, false, false);
        file_size_ = folder.get_file_size(name);
        read(header, sizeof header);
    } catch (const osl_exception&) {
        failed_ = true;
        throw CJobArchiveSyntaxException(276);
    }
    if (!std::equal(signature.begin(), signature.end(), header)) {
        failed_ = true;
        throw CJobArchiveSyntaxException(280);
    }
    // The word is loaded without swapping. Written on a machine of the opposite order it reads
    // 0x04030201, does not match, and the chain's offsets are then swapped as they are loaded.
    same_byte_order_ = load<uint32_t>(header + 8, true) == byte_order_word;
    try {
        read_chain();
    } catch (const osl_exception&) {
        failed_ = true;
        throw CJobArchiveSyntaxException(281);
    }
}

void CJobArchiveSyntax::read_chain() {
    std::set<uint64_t> visited;
    uint8_t field[8];
    seek(first_directory_field);
    read(field, sizeof field);
    // An offset of 0 ends the chain. The offset is compared with the file size before the
    // subtraction, which would otherwise wrap. In a file of 1000 bytes, 990 leaves the 10 bytes a
    // directory needs and passes, while 991 is refused.
    for (uint64_t offset = load<uint64_t>(field, same_byte_order_); offset != 0;
         offset = load<uint64_t>(field, same_byte_order_)) {
        // Inside the file after the header, and never back to a directory
        // already read: a damaged chain must not run on for ever.
        if (offset < header_size || offset > file_size_ ||
            file_size_ - offset < smallest_directory || !visited.insert(offset).second)
            throw CJobArchiveSyntaxException(281);
        seek(offset);
        auto directory = std::make_unique<CDirectory>(*this, directories_.size());
        directory->read();
        // The next offset follows the entries directly, so this relies on the directory's read
        // stopping right behind them.
        read(field, sizeof field);
        directories_.push_back(std::move(directory));
    }
}

// Whatever happens, the object ends up reset and can be opened again. Only an archive being
// written that has not failed is committed.
void CJobArchiveSyntax::close() {
    if (!is_open()) {
        reset();
        return;
    }
    if (!reading_ && !failed_) {
        try {
            write_chain();
            if (save_.commit() != 0)
                throw CJobArchiveSyntaxException(282);
        } catch (const osl_exception&) {
            discard_file();
            // The reset comes before the throw, so the destructor later finds nothing left to
            // close.
            reset();
            throw CJobArchiveSyntaxException(282);
        }
    }
    if (failed_)
        discard_file();
    reset();
}

// Writes the directories last to first, so the offset of the following one is known when each is
// written. With three, directory 2 might go to 5000 with next 0, directory 1 to 5100 with next
// 5000 and directory 0 to 5200 with next 5100; the header then gets 5200 and a reader meets them
// as 0, 1, 2. Writing begins at the current position, which must therefore lie behind the stored
// data.
void CJobArchiveSyntax::write_chain() {
    uint64_t written_before = 0;
    for (auto it = directories_.rbegin(); it != directories_.rend(); ++it) {
        const uint64_t position = get_position();
        (*it)->write();
        write(&written_before, sizeof written_before);
        written_before = position;
    }
    // The header is patched last, when the position of directory 0 is known.
    seek(first_directory_field);
    write(&written_before, sizeof written_before);
}

void CJobArchiveSyntax::discard_file() {
    file_.reset();
    save_.discard();
}

void CJobArchiveSyntax::reset() {
    file_.reset();
    // This also runs after a successful commit, so discard must leave a committed file in place.
    save_.discard();
    write_position_ = 0;
    directories_.clear();
    path_.clear();
    failed_ = created_ = reading_ = false;
    same_byte_order_ = true;
    file_size_ = 0;
}

CJobArchiveSyntax::CDirectory* CJobArchiveSyntax::directory(size_t index) {
    if (index >= directories_.size())
        throw CJobArchiveSyntaxException(284);
    // The container keeps ownership; the pointer is good until the directories are cleared by
    // reset.
    return directories_[index].get();
}

CJobArchiveSyntax::CDirectory* CJobArchiveSyntax::new_directory() {
    if (!is_open())
        throw CJobArchiveSyntaxException(283);
    // The vector holds pointers, so directories handed out earlier stay where they are when it
    // grows.
    directories_.push_back(std::make_unique<CDirectory>(*this, directories_.size()));
    return directories_.back().get();
}

// With restore false the position is left just behind the bytes read.
void CJobArchiveSyntax::read_at(void* buffer, uint32_t length, uint64_t offset, bool restore) {
    const uint64_t previous = seek(offset);
    read(buffer, length);
    if (restore)
        seek(previous);
}

void CJobArchiveSyntax::read(void* buffer, uint32_t length) {
    if (!is_open())
        throw CJobArchiveSyntaxException(285);
    // An archive being written can be read back too, from save_ at the same position that writes
    // use. Fewer bytes than asked for count as a failure.
    if (!reading_) {
        size_t done = 0;
        if (save_.read_at(write_position_, buffer, length, done) == 0 && done == length) {
            write_position_ += length;
            return;
        }
        throw CJobArchiveSyntaxException(285);
    }
    try {
        if (file_->read(buffer, length) == length)
            return;
    } catch (const osl_exception&) {
    }
    throw CJobArchiveSyntaxException(285);
}

void CJobArchiveSyntax::write(const void* buffer, uint32_t length) {
    if (!is_open())
        throw CJobArchiveSyntaxException(286);
    // Testing reading_ first keeps save_ untouched in an archive opened for reading.
    if (reading_ || save_.write_at(write_position_, buffer, length) != 0)
        throw CJobArchiveSyntaxException(286);
    // The position moves only after a successful write.
    write_position_ += length;
}

uint64_t CJobArchiveSyntax::get_position() {
    if (!is_open())
        throw CJobArchiveSyntaxException(287);
    if (!reading_)
        return write_position_;
    try {
        return file_->getpos8();
    } catch (const osl_exception&) {
        throw CJobArchiveSyntaxException(287);
    }
}

uint64_t CJobArchiveSyntax::seek(uint64_t offset) {
    if (!is_open())
        throw CJobArchiveSyntaxException(288);
    // While writing, a seek only changes the number that the next read or write uses, and hands
    // back the old one.
    if (!reading_)
        return std::exchange(write_position_, offset);
    try {
        const uint64_t previous = file_->getpos8();
        // The file takes the offset as a low and a high half: 0x100000010 is passed as 0x10 and 1.
        file_->setpos8(uint32_t(offset), uint32_t(offset >> 32));
        return previous;
    } catch (const osl_exception&) {
        throw CJobArchiveSyntaxException(288);
    }
}
