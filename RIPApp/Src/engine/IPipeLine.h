#pragma once
// IPipeLine: a chain of processing stages working on one job, each stage on a
// thread of its own, with a thread of its own that starts them and takes
// their reports. The Scheduler and the derived pipelines drive it through
// this interface; StdPipeLine is its one implementation.

#include "foundation/IMessageDest.h"
#include "foundation/IMessageSource.h"
#include "foundation/IPoG.h"
#include "foundation/IRunnable.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>

class Message;

class IPipeLine : public IRunnable {
public:
    static constexpr const char* interface_name = "IPipeLine";

    // Appends a stage; answers its id (its index + 1).
    virtual int32_t add_stage(InterfacePtr<IPoG> stage) = 0;
    // True while the chain was started or extended without its output queue.
    virtual bool has_pending_stages() = 0;
    // True once the stages were told to stop.
    virtual bool is_stopping() = 0;
    // Hands the message to the first stage (after start only).
    virtual void put_flush(Message* message) = 0;
    virtual void put(Message* message) = 0;
    // Hands the message to the pipeline's own thread.
    virtual void post_control(Message* message) = 0;
    // Links the chain and starts the pipeline's thread, which starts the
    // stages; the pipeline's DoneMessage goes to report_destination at its end.
    virtual bool start(InterfacePtr<IMessageDest> report_destination, int32_t input_capacity,
                       int32_t link_capacity, InterfacePtr<IMessageSource> input_queue,
                       bool complete) = 0;
    // Links and starts the stages added after start.
    virtual bool start_pending_stages(bool complete) = 0;
    virtual bool start_pending_stages_open() = 0;
    // Stops every linked stage.
    virtual void stop() = 0;

protected:
    ~IPipeLine() = default;
};
