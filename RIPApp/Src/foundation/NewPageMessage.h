#pragma once
// A stage's news that a page has begun or has been written, for its pipeline:
// two values whose meaning the sending stage gives (the page file writer
// sends the page's width and number of lines). Pass-through.

#include "foundation/Message.h"

#include <cstdint>

class NewPageMessage : public Message {
public:
    NewPageMessage(int32_t first, int32_t second)
        : Message(0, true), first_(first), second_(second) {}

    int32_t get_first() const { return first_; }
    int32_t get_second() const { return second_; }

private:
    int32_t first_;
    int32_t second_;
};
