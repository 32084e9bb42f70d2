/*
 * Packs raw bytes into one growing block, or unpacks them from a block it is given, after a
 * leading byte-order word. The same two numbers serve both directions: position_ is the end of
 * what was written or the read cursor, capacity_ the allocated size or the end of the data. An
 * empty buffer_ marks a detached archive, which every transfer call then refuses.
 */
#include "MemArchive.h"

#include "Archive_private.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <cstring>

MemArchive::MemArchive()
    : reading_(false), buffer_(new uint8_t[archive_step]), capacity_(archive_step) {
    std::memcpy(buffer_.get(), &archive_byte_order_word, sizeof archive_byte_order_word);
    position_ = sizeof archive_byte_order_word;
}

MemArchive::MemArchive(Block buffer, uint32_t length)
    : reading_(true), buffer_(std::move(buffer)), capacity_(length) {
    uint32_t word = 0;
    if (length < sizeof word || !buffer_)
        throw osl_runtime_error(get_text(0x70005));
    std::memcpy(&word, buffer_.get(), sizeof word);
    // Only recorded here: Read copies bytes as they stand, so swapping is left to whoever asks
    // IsNativeByteOrder.
    other_order_ = word != archive_byte_order_word;
    position_ = sizeof word;
}

void MemArchive::Write(const void* data, uint32_t length) {
    if (reading_ || !buffer_)
        throw osl_logic_error(L"MemArchive::Write - archive is not open for writing");
    if (length == 0)
        return;
    grow_to_fit(length);
    std::memcpy(buffer_.get() + position_, data, length);
    position_ += length;
}

void MemArchive::grow_to_fit(uint32_t length) {
    if (length <= capacity_ - position_)
        return;
    // Block lengths are 32-bit wherever a block travels.
    if (length > UINT32_MAX - position_ - archive_step)
        throw osl_logic_error(L"MemArchive::Write - block would exceed 4 GB");
    const uint32_t needed = position_ + length;
    // Rounds up to whole steps: at position 4, writing 5000 bytes needs 5004, which gives 8192.
    const uint32_t capacity = (needed + archive_step - 1) / archive_step * archive_step;
    Block bigger(new uint8_t[capacity]);
    std::memcpy(bigger.get(), buffer_.get(), position_);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
}

void MemArchive::Read(void* data, uint32_t length) {
    if (!reading_)
        throw osl_logic_error(L"MemArchive::Read - archive is not open for reading");
    // Compared by subtraction, since position_ never passes capacity_ here, while position_ +
    // length could wrap.
    if (length > capacity_ - position_) {
        position_ = capacity_;
        throw osl_runtime_error(get_text(0x70006));
    }
    if (length == 0)
        return;
    std::memcpy(data, buffer_.get() + position_, length);
    position_ += length;
}

void MemArchive::detach(Block& buffer_out, uint32_t& length_out) {
    if (reading_ || !buffer_)
        throw osl_logic_error(L"MemArchive::detach - archive holds no written block");
    buffer_out = std::move(buffer_);
    length_out = position_;
    capacity_ = 0;
    position_ = 0;
}
