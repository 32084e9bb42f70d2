/*
 * Runs the Scheduler's message loop and its orderly end. create_queue makes the queue and
 * publishes it through the link, start launches the thread, and run takes messages until a stop
 * message or a closed queue ends it. stop posts that message and waits on the event run sets as it
 * leaves.
 */
#include "core/SchedulerBase.h"

#include "core/CoreLog.h"
#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/osl_exception.h"

#include <exception>
#include <memory>

namespace {

std::atomic<bool> scheduler_exists{false};

} // namespace

SchedulerBase::SchedulerBase() {
    // exchange tests and sets in one step, so two constructors at once cannot both pass. When this
    // throws, the destructor does not run and the flag stays set for the existing Scheduler.
    if (scheduler_exists.exchange(true))
        throw osl_logic_error(L"Only one scheduler may be started.");
}

SchedulerBase::~SchedulerBase() {
    if (queue_ != nullptr)
        queue_->Release();
    scheduler_exists = false;
}

void* SchedulerBase::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IRunnable::interface_name))
        return static_cast<IRunnable*>(this);
    return nullptr;
}

void SchedulerBase::create_queue(InterfacePtr<IMessageDest> destination) {
    // A second call keeps the queue and replaces only the destination.
    if (queue_ == nullptr) {
        queue_ = new HvObject<MessageQueue>(queue_capacity);
        set_scheduler_queue(own_queue());
    }
    destination_ = std::move(destination);
}

InterfacePtr<IMessageDest> SchedulerBase::own_queue() const {
    return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(queue_));
}

Thread::StartResult SchedulerBase::start() {
    set_id(scheduler_id);
    return Thread::start(this);
}

bool SchedulerBase::handle(Message& message) {
    // Other messages are ignored here; run deletes them, since it owns each one.
    return dynamic_cast<StopMessage*>(&message) == nullptr;
}

void SchedulerBase::run() {
    // Declared first, so its destructor runs last: the event is set on the early return too, and
    // otherwise only after stopped has finished.
    struct SignalEnd {
        EventGroup& ended;
        ~SignalEnd() { ended.set(0); }
    } signal_end{ended_};
    if (queue_ == nullptr)
        return;
    while (Message* message = queue_->get()) {
        std::unique_ptr<Message> owned(message);
        bool go_on = true;
        // One message must never end the Scheduler's thread.
        try {
            go_on = handle(*owned);
        } catch (const osl_exception& e) {
            log_error_line(L"Scheduler: " + e.what());
        } catch (const std::exception&) {
            log_error_line(L"Scheduler: unhandled exception");
        }
        if (!go_on)
            break;
    }
    // Disconnecting comes before closing, so new posts find no queue, and a sender that already
    // copied the pointer meets the closed one.
    set_scheduler_queue({});
    // Nobody reads the queue any more: what stages still report, and what is
    // posted late, is destroyed instead of blocking its sender.
    queue_->close();
    stopped();
}

bool SchedulerBase::stop() {
    if (queue_ == nullptr)
        return true;
    queue_->put(new StopMessage(scheduler_id));
    // False when the thread has not signalled its end within stop_timeout_ms.
    return ended_.wait(stop_timeout_ms) == 0;
}
