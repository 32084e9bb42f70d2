#pragma once
// A message that tells a counter when it is made and destroyed, so tests can
// see that every message was destroyed exactly once and none leaked.

#include "foundation/Message.h"

#include <atomic>
#include <cstdint>

namespace test_support {

struct MessageCounter {
    std::atomic<int> made{0};
    std::atomic<int> destroyed{0};
    int live() const { return made - destroyed; }
};

class CountedMessage : public Message {
public:
    CountedMessage(MessageCounter& counter, int tag, bool pass_through = false)
        : Message(0, pass_through), counter_(counter), tag_(tag) {
        ++counter_.made;
    }
    ~CountedMessage() override { ++counter_.destroyed; }

    int tag() const { return tag_; }

private:
    MessageCounter& counter_;
    int tag_;
};

} // namespace test_support
