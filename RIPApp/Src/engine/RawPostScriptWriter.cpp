#include "engine/RawPostScriptWriter.h"

#include "foundation/FileUtilities.h"
#include "foundation/JobMessages.h"
#include "foundation/JobReportMessages.h"
#include "foundation/RawDataMessage.h"

#include <memory>

RawPostScriptWriter::~RawPostScriptWriter() {
    if (!complete_)
        discard();
}

void RawPostScriptWriter::discard() {
    file_.close();
    if (created_) {
        created_ = false;
        (void)delete_file(path_);
    }
}

void RawPostScriptWriter::process() {
    try {
        write_job();
    } catch (...) {
        // Stopped or failed: the partial file goes before the stage reports.
        if (!complete_)
            discard();
        throw;
    }
}

void RawPostScriptWriter::write_job() {
    bool cancelled = false;
    for (;;) {
        std::unique_ptr<Message> message(next_message(source_.get()));
        if (dynamic_cast<JobBeginMessage*>(message.get()) != nullptr) {
            if (!created_) {
                // Create option 0: a file of that name already there is an error.
                file_.open(path_, 0, false, true, false, false);
                created_ = true;
            }
        } else if (auto* raw = dynamic_cast<RawDataMessage*>(message.get())) {
            if (created_ && !cancelled && raw->get_length() > 0) {
                file_.write(raw->get_data(), static_cast<uint32_t>(raw->get_length()));
                status_ += raw->get_length();
                send(new JobDataSizeMessage(id_, status_));
            }
        } else if (dynamic_cast<CancelMessage*>(message.get()) != nullptr) {
            cancelled = true;
        } else if (dynamic_cast<JobEndMessage*>(message.get()) != nullptr) {
            if (!created_ || cancelled) {
                discard();
                return;
            }
            file_.close();
            complete_ = true;
            if (status_ > 0)
                send(new JobDataAvailableMessage(id_, status_));
            return;
        } else {
            handle_message(message.release());
        }
    }
}
