#pragma once
// The preview writer's news to its pipeline that a page has a preview file:
// the path of its ".pyr" file. Not pass-through.

#include "foundation/Message.h"

#include <string>

class NewPreviewPageMessage : public Message {
public:
    NewPreviewPageMessage(uint32_t sender_id, std::wstring path)
        : Message(sender_id, false), path_(std::move(path)) {}

    const std::wstring& get_path() const { return path_; }

private:
    std::wstring path_;
};
