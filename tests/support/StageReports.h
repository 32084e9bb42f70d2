// What a PostScript processor sends its pipeline as reports, apart from what
// goes on to the next stage: test harnesses that read one queue sort them out.
#pragma once

#include "foundation/JobMessages.h"
#include "foundation/Message.h"
#include "foundation/NewPageMessage.h"
#include "foundation/SchedulerMessages.h"
#include "rip/PostScriptPageDeviceMessage.h"

namespace test_support {

inline bool is_processor_report(const Message& message) {
    return dynamic_cast<const PostScriptPageDeviceMessage*>(&message) != nullptr ||
           dynamic_cast<const NewPageMessage*>(&message) != nullptr ||
           dynamic_cast<const AddJobWarningMessage*>(&message) != nullptr ||
           dynamic_cast<const JobBeginMessage*>(&message) != nullptr;
}

} // namespace test_support
