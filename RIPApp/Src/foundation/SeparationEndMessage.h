#pragma once
// The end of one separation of a separated page; the pair of
// SeparationBeginMessage (PageMessages.h). Pass-through.

#include "foundation/Message.h"

#include <cstdint>

class SeparationEndMessage : public Message {
public:
    explicit SeparationEndMessage(uint32_t sender_id = 0) : Message(sender_id, true) {}
};
