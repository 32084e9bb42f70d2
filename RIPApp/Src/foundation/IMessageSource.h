#pragma once
// The receiving end of a message path. One thread reads a source at a time as
// a rule; MessageQueue allows any number.

#include "foundation/IHvUnknown.h"

class Message;

class IMessageSource : public IHvUnknown {
public:
    static constexpr const char* interface_name = "IMessageSource";

    // The next message, waiting as long as it takes; the caller owns it.
    // Null when the source is closed, at once, also for a reader that was
    // already waiting when it closed.
    virtual Message* get() = 0;
    // True when at least one message is queued.
    virtual bool has_messages() = 0;
    // Stops accepting messages and destroys those queued; whatever is put
    // afterwards is destroyed at once.
    virtual void close() = 0;
    // Accepts messages again.
    virtual void open() = 0;
    virtual bool is_closed() = 0;

protected:
    ~IMessageSource() = default;
};
