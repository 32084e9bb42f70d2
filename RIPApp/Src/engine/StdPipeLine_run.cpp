// The pipeline's thread: starting the stages, the control loop, the stages'
// ends and stopping them.
#include "engine/StdPipeLine.h"

#include "foundation/JobMessages.h"
#include "foundation/StageMessages.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const wchar_t* not_started_text = L"the stage's thread could not be started";

void close(const InterfacePtr<IMessageSource>& queue) {
    if (queue)
        queue->close();
}

} // namespace

// Stages have to be started in index order: the thread's result goes into the slot numbered by
// started_count_, which must equal index. run keeps to this by beginning at started_count_.
void StdPipeLine::start_stage(int32_t index) {
    const auto i = static_cast<size_t>(index);
    IPoG* stage = stages_[i].get();
    const QueueEnds& input = queues_[i];
    const QueueEnds& output = queues_[i + 1];
    Thread::StartResult result;
    if (stage != nullptr && !stopping_)
        result = stage->start(
            InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(control_queue_.get())),
            input.source, output.destination);
    threads_[static_cast<size_t>(started_count_)] = result;
    ++started_count_;
    if (result.started)
        return;
    // Nothing will come from this stage, nor go through it: its neighbours
    // end on the closed queues instead of waiting for it.
    close(input.source);
    close(output.source);
    // The exception goes in front of the DoneMessage, so that it is handled while the pipeline
    // still holds the stage.
    if (!stopping_) {
        Thread::StartResult none;
        unstarted_reports_.push_back(
            std::make_unique<RTLExceptionMessage>(none, stage, not_started_text));
        unstarted_reports_.back()->set_sender_id(static_cast<uint32_t>(index + 1));
    }
    // Sender ids count from 1 and stage_done takes the 1 off again: the stage at index 2 reports
    // as 3.
    unstarted_reports_.push_back(std::make_unique<DoneMessage>(static_cast<uint32_t>(index + 1),
                                                               Thread::StartResult{}, stage));
}

// The lock is let go before the wait on the control queue; otherwise stop_stages on another thread
// would block until the next message came.
std::unique_ptr<Message> StdPipeLine::next_control_message() {
    {
        std::lock_guard lock(stages_mutex_);
        if (!unstarted_reports_.empty()) {
            std::unique_ptr<Message> report = std::move(unstarted_reports_.front());
            unstarted_reports_.pop_front();
            return report;
        }
    }
    return std::unique_ptr<Message>(control_queue_->get());
}

bool StdPipeLine::any_stage_held() {
    std::lock_guard lock(stages_mutex_);
    for (int32_t i = 0; i < stage_count_; ++i)
        if (stages_[static_cast<size_t>(i)])
            return true;
    return !unstarted_reports_.empty();
}

// An exception from the starts or the control loop goes to a run_failed hook and comes back as
// false, so the control queue is still closed and the DoneMessage still sent.
void StdPipeLine::run() {
    (void)reporting(run_hooks, [this] {
        {
            // The lock covers the whole loop: stop_stages on another thread comes either before
            // these starts, and none takes place, or after them, and it finds their thread results
            // recorded.
            std::lock_guard lock(stages_mutex_);
            const int32_t count = stage_count_;
            for (int32_t i = started_count_; i < count; ++i)
                start_stage(i);
        }
        // A pipeline without stages has nothing to wait for.
        if (any_stage_held() || pending_stages_) {
            while (std::unique_ptr<Message> message = next_control_message())
                if (handle_done_message(*message))
                    break;
        }
        return true;
    });
    // Reports that come now have nobody to read them.
    control_queue_->close();
    if (report_destination_)
        report_destination_->put(new DoneMessage(id_, {Thread::current_id(), true}, this));
}

bool StdPipeLine::handle_done_message(Message& message) {
    if (const auto* done = dynamic_cast<const DoneMessage*>(&message))
        return stage_done(*done, false);
    return false;
}

void StdPipeLine::release_stage(int32_t index) {
    InterfacePtr<IPoG> stage;
    {
        std::lock_guard lock(stages_mutex_);
        if (index >= 0 && index < stage_count_)
            stage = std::move(stages_[static_cast<size_t>(index)]);
    }
    // The stage's destructor may run here, outside the lock.
}

// release_stage is virtual and an override may throw. The entry is cleared below all the same,
// since a stage still held would keep the control loop waiting. After a normal release the second
// move finds the entry already empty.
bool StdPipeLine::stage_done(const DoneMessage& message, bool keep_open) {
    const int32_t index = static_cast<int32_t>(message.get_sender_id()) - 1;
    try {
        release_stage(index);
    } catch (...) {
    }
    InterfacePtr<IPoG> stage;
    {
        std::lock_guard lock(stages_mutex_);
        // An id that belongs to no stage, such as 0, which gives index -1, releases nothing.
        if (index >= 0 && index < stage_count_) {
            stage = std::move(stages_[static_cast<size_t>(index)]);
            // From here on stop_stages closes the queue at this index instead of calling the
            // stage.
            threads_[static_cast<size_t>(index)].started = false;
        }
    }
    stage.release();
    if (any_stage_held())
        return false;
    return !(keep_open && !pending_stages_);
}

void StdPipeLine::stop_stages(int32_t first, int32_t last) {
    // One step per index, last first: stop a started stage, else close the
    // queue there.
    struct Step {
        InterfacePtr<IPoG> stage;
        InterfacePtr<IMessageDest> input;
        InterfacePtr<IMessageSource> closed;
    };
    // The steps hold references of their own, so a stage that reports done meanwhile is not
    // destroyed while its on_stop runs.
    std::vector<Step> steps;
    {
        // From here on no further stage starts.
        std::lock_guard lock(stages_mutex_);
        stopping_ = true;
        // queues_ has 65 entries, stages_ and threads_ have 64. At index 64 the test against
        // started_count_, which is at most 64, fails first, so the shorter tables are not read.
        for (int32_t i = std::min(last, max_stages); i >= std::max(first, 0); --i) {
            const auto at = static_cast<size_t>(i);
            if (i < started_count_ && threads_[at].started && stages_[at])
                steps.push_back({stages_[at], queues_[at].destination, {}});
            else if (i < queue_count_ && queues_[at])
                steps.push_back({{}, {}, queues_[at].source});
        }
    }
    // Stage code and queues run outside the lock.
    for (Step& step : steps) {
        if (step.stage) {
            step.stage->on_stop();
            if (step.input)
                step.input->put_flush(new StopMessage());
        } else {
            step.closed->close();
        }
    }
}

// Without queues the last index is -1: no step is made, but stopping_ is set and no stage starts
// later.
void StdPipeLine::stop() {
    stop_stages(0, get_queue_count() - 1);
}
