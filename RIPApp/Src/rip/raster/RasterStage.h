#pragma once
// RasterStage: what the raster stages share on top of StdPoG: waiting for the
// job's begin, and taking messages until one of a given kind arrives while
// the others go to the default handling (which forwards what passes through
// and ends the thread on a stop or the job's end).
//
// Threads: used by the stage's own thread only, like StdPoG's message helpers.

#include "foundation/StdPoG.h"

#include <memory>

class RasterStage : public StdPoG {
protected:
    RasterStage() = default;

    // The next message of kind T from the source; every other message goes
    // to handle_message first.
    template <class T>
    std::unique_ptr<T> wait_for() {
        for (;;) {
            Message* message = next_message(source_.get());
            if (auto* wanted = dynamic_cast<T*>(message))
                return std::unique_ptr<T>(wanted);
            handle_message(message);
        }
    }

    // Waits for the JobBeginMessage and hands it to handle_message.
    void begin_job();
};
