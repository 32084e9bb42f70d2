#pragma once
// The data block that a printer type's own strip compression stored with a
// page (tag 32775), sent by the page reader ahead of the page's bands. The
// message owns the block until a receiver takes it. Not pass-through.

#include "foundation/Message.h"

#include <cstdint>
#include <utility>
#include <vector>

class CompressionDataMessage : public Message {
public:
    CompressionDataMessage(uint32_t sender_id, std::vector<uint8_t> data)
        : Message(sender_id, false), data_(std::move(data)) {}

    int32_t get_size() const { return static_cast<int32_t>(data_.size()); }
    const std::vector<uint8_t>& get_data() const { return data_; }
    std::vector<uint8_t> take_data() { return std::move(data_); }

private:
    std::vector<uint8_t> data_;
};
