#pragma once
// Anything that runs on a thread of its own: processing stages, the Scheduler,
// the CID-font receiver. Thread::start calls run on a new thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IRunnable : public IHvUnknown {
public:
    static constexpr const char* interface_name = "IRunnable";

    virtual uint32_t get_id() = 0;
    virtual void set_id(uint32_t id) = 0;
    // The thread body.
    virtual void run() = 0;

protected:
    ~IRunnable() = default;
};
