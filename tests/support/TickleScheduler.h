#pragma once
// One tickle pass of the running Scheduler, asked for as the queue view's
// timer asks: true once the Scheduler has answered it. The Scheduler answers
// between its other work, which on a loaded machine (a press writing a
// page, a job being read in) may hold it for many seconds, so the limit is
// generous: it only bounds a Scheduler that never answers.

#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/SchedulerMessages.h"
#include "support/CollectingSink.h"

namespace test_support {

inline constexpr uint32_t tickle_limit_ms = 120000;

inline bool tickle_scheduler() {
    auto replies = InterfacePtr<HvObject<CollectingSink>>(new HvObject<CollectingSink>(), false);
    post_to_scheduler(
        new TickleMessage(InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(replies.get()))));
    return replies->wait_for<TickleMessage>(tickle_limit_ms) != nullptr;
}

} // namespace test_support
