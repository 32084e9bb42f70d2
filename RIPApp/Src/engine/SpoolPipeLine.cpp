#include "engine/SpoolPipeLine.h"

#include "engine/PipelineReport.h"
#include "engine/RawPostScriptWriter.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/StageMessages.h"

namespace {

constexpr int32_t control_capacity = 4;

InterfacePtr<IMessageDest> sending_end(MessageQueue* queue) {
    return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(queue));
}

InterfacePtr<IMessageSource> receiving_end(MessageQueue* queue) {
    return InterfacePtr<IMessageSource>(static_cast<IMessageSource*>(queue));
}

} // namespace

SpoolPipeLine::SpoolPipeLine(int32_t job_id, InterfacePtr<IPoG> source, const std::wstring& spool_path,
                             InterfacePtr<IMessageDest> scheduler, int32_t queue_capacity)
    : spool_path_(spool_path), source_(std::move(source)),
      writer_(new HvObject<RawPostScriptWriter>(spool_path)),
      joint_(new HvObject<MessageQueue>(queue_capacity < 1 ? 1 : queue_capacity)),
      control_(new HvObject<MessageQueue>(control_capacity)),
      reports_(new HvObject<PipelineReportDest>(job_id, std::move(scheduler)), false) {
    if (source_)
        source_->set_id(1);
    writer_->set_id(2);
}

SpoolPipeLine::~SpoolPipeLine() {
    if (running_ > 0) {
        // The stages hold their own references and end on these.
        control_->put(new StopMessage());
        joint_->put(new StopMessage());
    }
    writer_->Release();
    joint_->Release();
    control_->Release();
}

bool SpoolPipeLine::start() {
    if (!source_)
        return false;
    if (!writer_->start(reports_, receiving_end(joint_), {}).started)
        return false;
    ++running_;
    if (!source_->start(reports_, receiving_end(control_), sending_end(joint_)).started) {
        joint_->put(new StopMessage());
        return false;
    }
    ++running_;
    return true;
}

bool SpoolPipeLine::take_report(Message& report) {
    if (const auto* failure = dynamic_cast<ExceptionMessage*>(&report)) {
        if (error_.empty()) {
            error_ = failure->get_text();
            if (error_.empty())
                error_ = L"unhandled exception : no error string";
        }
        return false;
    }
    if (dynamic_cast<DoneMessage*>(&report) == nullptr)
        return false;
    return running_ > 0 && --running_ == 0;
}

void SpoolPipeLine::cancel() { control_->put(new CancelMessage()); }

bool SpoolPipeLine::succeeded() const { return error_.empty() && writer_->is_complete(); }
