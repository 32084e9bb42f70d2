#pragma once
// Where the job slug lies on the current page: five signed values, kept in
// their order by whoever stores them. Pass-through.

#include "foundation/Message.h"

#include <array>
#include <cstdint>

class JobSlugLocationMessage : public Message {
public:
    using Values = std::array<int32_t, 5>;

    explicit JobSlugLocationMessage(const Values& values, uint32_t sender_id = 0)
        : Message(sender_id, true), values_(values) {}

    const Values& get_values() const { return values_; }

private:
    Values values_;
};
