/*
 * Moves bytes between callers and a file through one 4096-byte buffer that serves either reading
 * or writing, never both. Writing fills the buffer and passes it to the AtomicSave when full;
 * close passes on the rest and commits. Reading empties the buffer and refills it from the
 * descriptor. The flags good_ and closed_ gate every transfer, and a failure is recorded in good_
 * before it is raised, so that close and later calls see it.
 */
#include "Archive.h"

#include "Archive_private.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/FullIo.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::string kernel_path(const std::wstring& path) {
    return platform::to_utf8(path);
}

// An error of -1 stands for a refusal with no system error number behind it.
[[noreturn]] void raise_runtime(uint32_t id, int error) {
    throw osl_runtime_error(format_text1(id, std::to_wstring(error)));
}

} // namespace

Archive::Archive(const std::wstring& name, bool reading)
    : reading_(reading), path_(reading ? name : name + L".tmp"),
      exceptions_at_start_(std::uncaught_exceptions()) {
    static_assert(sizeof buffer_ == archive_step);
    if (reading) {
        fd_ = ::open(kernel_path(path_).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw osl_runtime_error(format_text2(0x70001, path_, std::to_wstring(errno)));
    } else if (const int error = save_.open(kernel_path(name))) {
        // save_ is given the target's own name, while path_, with the ".tmp" ending, is what the
        // message shows.
        throw osl_runtime_error(format_text2(0x70001, path_, std::to_wstring(error)));
    }
    good_ = true;
    if (reading) {
        // A file shorter than the word opens; its first Read finds no data.
        uint8_t word[sizeof archive_byte_order_word] = {};
        size_t got = 0;
        if (const int error = platform::read_fully(fd_, word, sizeof word, got)) {
            ::close(fd_);
            // The descriptor is closed by hand above because a constructor that throws never runs
            // its destructor.
            throw osl_runtime_error(format_text2(0x70001, path_, std::to_wstring(error)));
        }
        other_order_ = std::memcmp(word, &archive_byte_order_word, sizeof word) != 0;
    } else {
        std::memcpy(buffer_.data(), &archive_byte_order_word, sizeof archive_byte_order_word);
        // The word is only buffered here and reaches the file with the first flush or with close.
        fill_ = sizeof archive_byte_order_word;
    }
}

Archive::~Archive() {
    // The count is compared, not tested for zero: an archive made while one exception already
    // unwinds starts at 1, and only a second one marks its record as failed. Clearing good_ makes
    // close drop the save.
    if (!reading_ && std::uncaught_exceptions() > exceptions_at_start_)
        good_ = false;
    try {
        close();
    } catch (...) {
        // Destructors never throw: the target keeps what it held, and a
        // writer that wants to know calls close itself.
    }
}

void Archive::Write(const void* data, uint32_t length) {
    if (reading_ || closed_)
        throw osl_logic_error(L"Archive::Write - archive is not open for writing");
    if (!good_)
        raise_runtime(0x70002, -1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (length > 0) {
        // A full buffer waits until more bytes come. Just after the 4-byte word, a write of 5000
        // bytes takes 4092, flushes, then buffers 908.
        if (fill_ == buffer_.size())
            flush();
        const uint32_t take = std::min<uint32_t>(length, uint32_t(buffer_.size()) - fill_);
        std::memcpy(buffer_.data() + fill_, bytes, take);
        fill_ += take;
        bytes += take;
        length -= take;
    }
}

void Archive::flush() {
    const int error = save_.write(buffer_.data(), fill_);
    if (error != 0) {
        good_ = false;
        raise_runtime(0x70002, error);
    }
    fill_ = 0;
}

void Archive::Read(void* data, uint32_t length) {
    if (!reading_ || closed_)
        throw osl_logic_error(L"Archive::Read - archive is not open for reading");
    if (!good_)
        raise_runtime(0x70003, -1);
    auto* bytes = static_cast<uint8_t*>(data);
    while (length > 0) {
        // With 3 bytes left, a read of 10 takes 3, refills and takes 7. If the refill raises, the
        // caller's memory already holds the first part.
        if (read_position_ == fill_)
            refill();
        const uint32_t take = std::min(length, fill_ - read_position_);
        std::memcpy(bytes, buffer_.data() + read_position_, take);
        read_position_ += take;
        bytes += take;
        length -= take;
    }
}

void Archive::refill() {
    const ssize_t n =
        platform::retry_interrupted([&] { return ::read(fd_, buffer_.data(), buffer_.size()); });
    if (n < 0) {
        good_ = false;
        raise_runtime(0x70003, errno);
    }
    if (n == 0) {
        good_ = false;
        throw osl_logic_error(get_text(0x70004));
    }
    // A read may return fewer bytes than asked for, so fill_ marks the end of the valid data, not
    // the buffer's size.
    fill_ = uint32_t(n);
    read_position_ = 0;
}

bool Archive::at_end() {
    if (!reading_ || closed_)
        throw osl_logic_error(L"Archive::at_end - archive is not open for reading");
    if (read_position_ < fill_)
        return false;
    if (!good_)
        return true;
    const ssize_t n =
        platform::retry_interrupted([&] { return ::read(fd_, buffer_.data(), buffer_.size()); });
    // The indexes stay equal here, so a later Read goes to refill and raises the proper error
    // itself.
    if (n <= 0)
        return true;
    fill_ = uint32_t(n);
    read_position_ = 0;
    return false;
}

void Archive::close() {
    if (closed_)
        return;
    // Set before anything can fail, so the destructor does not try again after a close that
    // raised.
    closed_ = true;
    if (reading_) {
        ::close(fd_);
        return;
    }
    // A record that failed is never put in place: the save is dropped and
    // with it the ".tmp" file.
    int error = good_ ? save_.write(buffer_.data(), fill_) : -1;
    fill_ = 0;
    if (error == 0)
        error = save_.commit();
    save_.discard();
    if (error != 0) {
        good_ = false;
        raise_runtime(0x70002, error);
    }
}
