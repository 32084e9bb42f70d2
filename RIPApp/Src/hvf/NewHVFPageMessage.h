#pragma once
// The page file writer's news to its pipeline that a page file is complete:
// its full path and the data block of the compression that coded its strips
// (empty when there is none). Not pass-through.

#include "foundation/Message.h"

#include <cstdint>
#include <string>
#include <vector>

class NewHVFPageMessage : public Message {
public:
    NewHVFPageMessage(uint32_t sender_id, std::wstring path, std::vector<uint8_t> compression_data)
        : Message(sender_id, false), path_(std::move(path)),
          compression_data_(std::move(compression_data)) {}

    const std::wstring& get_path() const { return path_; }
    int32_t get_data_size() const { return static_cast<int32_t>(compression_data_.size()); }
    const std::vector<uint8_t>& get_data() const { return compression_data_; }

private:
    std::wstring path_;
    std::vector<uint8_t> compression_data_;
};
