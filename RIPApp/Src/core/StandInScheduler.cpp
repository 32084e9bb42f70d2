/*
 * Runs a thread that drains one message queue and drops what it reads. create_queue makes and
 * publishes the queue, start launches run, and stop posts a StopMessage and waits for the event
 * that run sets on leaving. Without a queue, run ends at once, so create_queue comes before start.
 */
#include "core/StandInScheduler.h"

#include "core/SchedulerLink.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/osl_exception.h"

#include <memory>

namespace {

std::atomic<bool> scheduler_exists{false};

constexpr int32_t queue_capacity = 20;

} // namespace

StandInScheduler::StandInScheduler() {
    // exchange sets the flag and returns its old value in one step, so two threads constructing at
    // once cannot both pass.
    if (scheduler_exists.exchange(true))
        throw osl_logic_error(L"Only one scheduler may be started.");
}

StandInScheduler::~StandInScheduler() {
    if (queue_ != nullptr)
        queue_->Release();
    scheduler_exists = false;
}

void* StandInScheduler::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IRunnable::interface_name))
        return static_cast<IRunnable*>(this);
    return nullptr;
}

void StandInScheduler::create_queue(InterfacePtr<IMessageDest> destination) {
    if (queue_ == nullptr) {
        queue_ = new HvObject<MessageQueue>(queue_capacity);
        set_scheduler_queue(InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(queue_)));
    }
    destination_ = std::move(destination);
}

Thread::StartResult StandInScheduler::start() {
    set_id(scheduler_id);
    return Thread::start(this);
}

void StandInScheduler::run() {
    // Made before the first return, so that every way out of run, the missing queue included, sets
    // the event stop waits for.
    struct SignalEnd {
        EventGroup& ended;
        ~SignalEnd() { ended.set(0); }
    } signal_end{ended_};
    if (queue_ == nullptr)
        return;
    while (Message* message = queue_->get()) {
        // Each message is owned here and deleted at the end of its turn.
        std::unique_ptr<Message> owned(message);
        if (dynamic_cast<StopMessage*>(message) != nullptr) {
            // The published queue is withdrawn before the thread ends, since nothing reads it
            // afterwards.
            set_scheduler_queue({});
            return;
        }
    }
}

bool StandInScheduler::stop() {
    if (queue_ == nullptr)
        return true;
    queue_->put(new StopMessage(scheduler_id));
    return ended_.wait(stop_timeout_ms) == 0;
}
