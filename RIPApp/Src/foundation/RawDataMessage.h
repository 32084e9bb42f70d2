#pragma once
// A block of a job's bytes on its way down a pipeline. The message owns the
// block until a receiver takes it. Not pass-through.

#include "foundation/Message.h"

#include <cstdint>
#include <memory>

class RawDataMessage : public Message {
public:
    using Block = std::unique_ptr<uint8_t[]>;

    // Adopts the block of length bytes.
    RawDataMessage(Block data, int32_t length)
        : Message(0, false), length_(length), data_(std::move(data)) {}

    int32_t get_length() const { return length_; }
    const uint8_t* get_data() const { return data_.get(); }

    // Hands the block and its length over and leaves the message empty.
    Block take_data(int32_t& length_out) {
        length_out = length_;
        length_ = 0;
        return std::move(data_);
    }

    // Frees the block held and adopts the new one.
    void set_data(Block data, int32_t length) {
        data_ = std::move(data);
        length_ = length;
    }

private:
    int32_t length_;
    Block data_;
};
