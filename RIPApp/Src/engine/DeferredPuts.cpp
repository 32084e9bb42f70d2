/*
 * Collects messages under a mutex and delivers them in order after releasing it.
 */
#include "engine/DeferredPuts.h"

void DeferredPuts::add(InterfacePtr<IMessageDest> destination, Message* message) {
    // Owned before the null check, so a dropped message is still deleted.
    std::unique_ptr<Message> owned(message);
    if (!destination)
        return;
    std::lock_guard lock(mutex_);
    puts_.push_back({std::move(destination), std::move(owned)});
}

void DeferredPuts::flush() {
    std::vector<Put> puts;
    {
        std::lock_guard lock(mutex_);
        puts.swap(puts_);
    }
    for (Put& put : puts)
        put.destination->put(put.message.release());
}
