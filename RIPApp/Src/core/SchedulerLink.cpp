/*
 * Holds the Scheduler's queue pointer under a mutex and passes messages to it. Both senders copy
 * the pointer under the lock and put after releasing it.
 */
#include "core/SchedulerLink.h"

#include "foundation/MessageQueue.h"

#include <memory>
#include <mutex>

namespace {

std::mutex link_mutex;
InterfacePtr<IMessageDest> scheduler_queue;

} // namespace

void set_scheduler_queue(InterfacePtr<IMessageDest> queue) {
    std::lock_guard lock(link_mutex);
    scheduler_queue = std::move(queue);
}

bool post_to_scheduler(Message* message) {
    // Taking ownership at once means the message is destroyed when there is no queue.
    std::unique_ptr<Message> owned(message);
    if (!owned)
        return false;
    owned->set_sender_id(scheduler_address);
    InterfacePtr<IMessageDest> queue;
    {
        std::lock_guard lock(link_mutex);
        queue = scheduler_queue;
    }
    // Put outside the lock: a full queue blocks only this sender.
    if (!queue)
        return false;
    queue->put(owned.release());
    return true;
}

void ask_scheduler_for_pass() {
    InterfacePtr<IMessageDest> queue;
    {
        std::lock_guard lock(link_mutex);
        queue = scheduler_queue;
    }
    std::unique_ptr<Message> request = std::make_unique<SchedulerPassMessage>();
    request->set_sender_id(scheduler_address);
    // Only a MessageQueue offers the attempt that does not wait; another destination gets an
    // ordinary put. Without a queue neither branch runs and the request is destroyed on return.
    if (auto* own = dynamic_cast<MessageQueue*>(queue.get()))
        (void)own->try_put(request);
    else if (queue)
        queue->put(request.release());
}
