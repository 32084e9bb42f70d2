/*
 * Takes the job's begin message from the source and passes it to the default handling.
 */
#include "RasterStage.h"

#include "foundation/JobMessages.h"

void RasterStage::begin_job() {
    handle_message(wait_for<JobBeginMessage>().release());
}
