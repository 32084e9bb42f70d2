#pragma once
// One strip of a page as a printer type's own compression coded it, passed
// to the printer without decoding: the number of lines it holds and its
// coded bytes, which the message owns until a receiver takes them. Not
// pass-through.

#include "foundation/Message.h"

#include <cstdint>
#include <utility>
#include <vector>

class BandOutputMessage : public Message {
public:
    BandOutputMessage(uint32_t sender_id, int32_t lines, std::vector<uint8_t> data)
        : Message(sender_id, false), lines_(lines), data_(std::move(data)) {}

    int32_t get_lines() const { return lines_; }
    int32_t get_size() const { return static_cast<int32_t>(data_.size()); }
    const std::vector<uint8_t>& get_data() const { return data_; }
    std::vector<uint8_t> take_data() { return std::move(data_); }

private:
    int32_t lines_;
    std::vector<uint8_t> data_;
};
