#pragma once
// The spool writer's write buffer: blocks are gathered into writes of up to
// 16384 bytes. A block that does not fit behind what is buffered flushes the
// buffer first; a block of up to 16384 bytes is then buffered, a larger one
// handed to the write straight through. One thread.

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

class RawPostScriptWriterBuffer {
public:
    static constexpr int32_t capacity = 16384;

    RawPostScriptWriterBuffer() : bytes_(std::make_unique<std::array<uint8_t, capacity>>()) {}

    // write(const uint8_t* bytes, int32_t length) gets each block that goes
    // to the file.
    template <class Write>
    void add(const uint8_t* bytes, int32_t length, Write&& write) {
        if (length <= 0)
            return;
        if (length > capacity - count_)
            flush(write);
        if (length > capacity) {
            write(bytes, length);
            return;
        }
        std::memcpy(bytes_->data() + count_, bytes, static_cast<size_t>(length));
        count_ += length;
    }

    template <class Write>
    void flush(Write&& write) {
        if (count_ == 0)
            return;
        const int32_t length = count_;
        count_ = 0;
        write(bytes_->data(), length);
    }

    void clear() { count_ = 0; }
    int32_t count() const { return count_; }

private:
    std::unique_ptr<std::array<uint8_t, capacity>> bytes_;
    int32_t count_ = 0;
};
