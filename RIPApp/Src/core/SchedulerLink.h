#pragma once
// The way into the Scheduler's queue for the parts of the server below the
// job engine. The Scheduler hands its queue over when it makes it and takes
// it back when it stops; until then, and afterwards, what is posted is
// destroyed. Any thread may post; a full queue blocks the sender.

#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Message.h"

#include <cstdint>

// The Scheduler's address as a message sender id.
inline constexpr uint32_t scheduler_address = 0x80;

// An empty pointer disconnects.
void set_scheduler_queue(InterfacePtr<IMessageDest> queue);

// Sets the message's sender id to the Scheduler's address and puts it into
// the Scheduler's queue, which owns it from then on. False when there is no
// Scheduler to take it (the message is destroyed).
bool post_to_scheduler(Message* message);

// Asks the Scheduler for a pass over the queue at once, as a job comes that
// may start work: an inner pass, which neither answers a timer nor counts as
// one. The timer's tickle stays the floor; a full queue drops the request,
// since what fills it brings passes of its own.
class SchedulerPassMessage : public Message {};
void ask_scheduler_for_pass();
