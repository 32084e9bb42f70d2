// What a PostScript processor sends its pipeline as reports, apart from what
// goes on to the next stage: test harnesses that read one queue sort them out.
#pragma once

#include "foundation/JobMessages.h"
#include "foundation/LineBands.h"
#include "foundation/Message.h"
#include "foundation/MessageQueue.h"
#include "foundation/NewPageMessage.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/StageMessages.h"
#include "rip/PostScriptPageDeviceMessage.h"

#include <functional>
#include <memory>
#include <string>

namespace test_support {

inline bool is_processor_report(const Message& message) {
    return dynamic_cast<const PostScriptPageDeviceMessage*>(&message) != nullptr ||
           dynamic_cast<const NewPageMessage*>(&message) != nullptr ||
           dynamic_cast<const AddJobWarningMessage*>(&message) != nullptr ||
           dynamic_cast<const JobBeginMessage*>(&message) != nullptr;
}

// Reads the processor's one queue until its DoneMessage: the reports go to
// reports, every other message to each; the answer is the text of the last
// failure, empty when none came. The lines of a band come one by one.
template <class Reports>
std::wstring drain_processor_output(MessageQueue& out, Reports& reports,
                                    const std::function<void(Message&)>& each) {
    std::wstring error;
    LineBandReader lines;
    for (;;) {
        std::unique_ptr<Message> message(lines.get(&out));
        if (message == nullptr || dynamic_cast<DoneMessage*>(message.get()) != nullptr)
            return error;
        if (is_processor_report(*message)) {
            reports.put(message.release());
            continue;
        }
        if (auto* failure = dynamic_cast<ExceptionMessage*>(message.get()))
            error = failure->get_text();
        each(*message);
    }
}

} // namespace test_support
