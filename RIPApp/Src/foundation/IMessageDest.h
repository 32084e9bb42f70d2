#pragma once
// The sending end of a message path. Any thread may put.

#include "foundation/IHvUnknown.h"

class Message;

class IMessageDest : public IHvUnknown {
public:
    static constexpr const char* interface_name = "IMessageDest";

    // Hands the message over: the destination owns it in every case, also
    // when it destroys it instead of delivering it. Null is ignored.
    virtual void put(Message* message) = 0;
    // As put, after discarding what is still waiting to be delivered when the
    // destination can do so without a reader being inside get.
    virtual void put_flush(Message* message) = 0;

protected:
    ~IMessageDest() = default;
};
