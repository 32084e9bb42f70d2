/*
 * Drains the source in a loop with no exit of its own, so whatever is not dropped has to reach
 * StdPoG::handle_message, where the stage can end.
 */
#include "NullFilter.h"

#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/RawDataMessage.h"

void NullFilter::process() {
    for (;;)
        handle_message(next_message(source_.get()));
}

void NullFilter::handle_message(Message* message) {
    if (dynamic_cast<ImageLineMessage*>(message) != nullptr ||
        dynamic_cast<RawDataMessage*>(message) != nullptr ||
        dynamic_cast<JobDataAvailableMessage*>(message) != nullptr) {
        // The handler owns its message, so a dropped one is deleted here or it leaks.
        delete message;
        return;
    }
    StdPoG::handle_message(message);
}
