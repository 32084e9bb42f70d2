#pragma once
// SchedulerBase: what every Scheduler is: the one of its kind in the process,
// a thread behind a message queue of 20 that it hands to the parts below the
// engine (SchedulerLink.h), and a stop that waits for the thread. The engine's
// Scheduler says what is done with each message; so does the core's stand-in,
// which only waits for its stop.
//
// create_queue, start and stop run on the user-interface thread; run and
// handle on the Scheduler's own.

#include "core/CoreParts.h"
#include "foundation/EventGroup.h"

#include <atomic>

class Message;
class MessageQueue;

class SchedulerBase : public ICoreScheduler {
public:
    static constexpr int32_t queue_capacity = 20;

    void create_queue(InterfacePtr<IMessageDest> destination) override;
    Thread::StartResult start() override;
    bool stop() override;

    uint32_t get_id() override { return id_; }
    void set_id(uint32_t id) override { id_ = id; }
    // Hands each message to handle until handle answers false or the queue
    // closes, takes its queue back from the link and closes it, then calls
    // stopped.
    void run() override;

    // "IHvUnknown" and "IRunnable".
    void* find_interface(const char* const& name);

protected:
    // Throws osl_logic_error "Only one scheduler may be started." while
    // another exists.
    SchedulerBase();
    ~SchedulerBase();

    // One message, owned by the caller; false ends the thread (the stop
    // message). A failure is logged and the Scheduler goes on.
    virtual bool handle(Message& message);
    // The thread is about to end.
    virtual void stopped() {}

    // The queue's sending end, with a reference added.
    InterfacePtr<IMessageDest> own_queue() const;
    const InterfacePtr<IMessageDest>& ui_destination() const { return destination_; }

private:
    std::atomic<uint32_t> id_{0};
    MessageQueue* queue_ = nullptr; // one reference
    InterfacePtr<IMessageDest> destination_;
    EventGroup ended_{1};
};
