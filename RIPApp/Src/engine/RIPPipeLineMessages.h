#pragma once
// The requests a job's pipeline sends the Scheduler at the end of a phase.
// The sender id is the pipeline's id, by which the Scheduler finds it.

#include "foundation/Message.h"

class RIPPipeLineMessage : public Message {
public:
    using Message::Message;
};

// Enough of the job is spooled: the Scheduler answers with finish_spooling.
class PipeLineNeedsRIP : public RIPPipeLineMessage {
public:
    using RIPPipeLineMessage::RIPPipeLineMessage;
};

// The RIP reached its first page and wants a printer: the Scheduler answers
// with start_printing.
class PipeLineNeedsPrinter : public RIPPipeLineMessage {
public:
    using RIPPipeLineMessage::RIPPipeLineMessage;
};
