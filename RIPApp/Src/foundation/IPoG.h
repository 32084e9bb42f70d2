#pragma once
// IPoG: a processing stage of a pipeline, an IRunnable with the operations
// that StdPoG implements for every stage.

#include "foundation/IMessageDest.h"
#include "foundation/IMessageSource.h"
#include "foundation/IRunnable.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Thread.h"

#include <cstdint>

class Message;

class IPoG : public IRunnable {
public:
    static constexpr const char* interface_name = "IPoG";

    // Keeps the three ends (each may be empty) and starts the stage's thread.
    virtual Thread::StartResult start(InterfacePtr<IMessageDest> destination,
                                      InterfacePtr<IMessageSource> source,
                                      InterfacePtr<IMessageDest> aux_destination) = 0;
    // Called by the pipeline before it stops the stage.
    virtual void on_stop() = 0;
    // The ends the stage has, given before it was linked into a chain or by
    // start; each with a reference added, null when it has none. A pipeline
    // links such an end in place of a queue of its own.
    virtual IMessageSource* get_source() = 0;
    virtual IMessageDest* get_aux_destination() = 0;
    virtual int32_t get_progress_done() = 0;
    virtual int32_t get_progress_total() = 0;
    virtual int32_t get_status() = 0;
    virtual int32_t get_pages_begun() = 0;
    // The stage's work, on its own thread.
    virtual void process() = 0;
    // Handles one message the stage owns from now on.
    virtual void handle_message(Message* message) = 0;

protected:
    ~IPoG() = default;
};
