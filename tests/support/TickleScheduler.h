#pragma once
// One tickle pass of the running Scheduler, asked for as the queue view's
// timer asks: true once the Scheduler has answered it.

#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SchedulerMessages.h"
#include "support/CollectingSink.h"

namespace test_support {

inline bool tickle_scheduler() {
    auto replies = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
    post_to_scheduler(new TickleMessage(InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(replies.get()))));
    return replies->wait_for<TickleMessage>() != nullptr;
}

} // namespace test_support
