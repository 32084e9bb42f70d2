#pragma once
// The Scheduler's stand-in until the job engine exists: a thread behind a
// queue of 20 that takes messages until its stop message comes, as the
// Scheduler's own thread does, and moves no job. One may exist at a time.

#include "core/CoreParts.h"
#include "foundation/EventGroup.h"

#include <atomic>

class MessageQueue;

class StandInScheduler : public ICoreScheduler {
public:
    // Throws osl_logic_error "Only one scheduler may be started." while
    // another exists.
    StandInScheduler();

    void create_queue(InterfacePtr<IMessageDest> destination) override;
    Thread::StartResult start() override;
    bool stop() override;

    uint32_t get_id() override { return id_; }
    void set_id(uint32_t id) override { id_ = id; }
    void run() override;

    void* find_interface(const char* const& name);

protected:
    ~StandInScheduler();

private:
    std::atomic<uint32_t> id_{0};
    MessageQueue* queue_ = nullptr; // one reference
    InterfacePtr<IMessageDest> destination_;
    EventGroup ended_{1};
};
