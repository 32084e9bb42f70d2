// Building, linking and starting a pipeline's chain.
#include "engine/StdPipeLine.h"

#include "foundation/Message.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t last_counter_id = 0x7FFFFF;

std::atomic<uint32_t> next_pipeline_id{1};

// Gives ids from 1 to 8388607 and then begins at 1 again, so 0 is never given out and an id can
// return after a full round. When another thread gets in between, the failed exchange reloads id
// and the successor is worked out afresh.
uint32_t take_pipeline_id() {
    uint32_t id = next_pipeline_id.load();
    while (!next_pipeline_id.compare_exchange_weak(id, id >= last_counter_id ? 1 : id + 1)) {
    }
    return id;
}

// Both faces of what source answers for, or empty ends.
template <class Offer>
StdPipeLine::QueueEnds ends_of(Offer* offer) {
    StdPipeLine::QueueEnds ends;
    if (offer == nullptr)
        return ends;
    // Each face is asked for by its own name because the answer is a void pointer, which cannot be
    // converted from one base to the other. false takes over the reference the query returned
    // instead of adding one.
    ends.source = InterfacePtr<IMessageSource>(
        static_cast<IMessageSource*>(offer->QueryInterface(IMessageSource::interface_name)), false);
    ends.destination = InterfacePtr<IMessageDest>(
        static_cast<IMessageDest*>(offer->QueryInterface(IMessageDest::interface_name)), false);
    return ends;
}

} // namespace

// The control queue exists from construction, so post_control works before the pipeline is
// started; the stage queues are made by start.
StdPipeLine::StdPipeLine()
    : id_(take_pipeline_id()), control_queue_(new HvObject<MessageQueue>(control_capacity), false) {
}

StdPipeLine::~StdPipeLine() = default; // the tables release every stage and queue

void* StdPipeLine::find_interface(const char* const& name) {
    // The result travels as a void pointer, so the cast to IPipeLine fixes which base address the
    // caller gets, the same for each name accepted here.
    if (is_unknown_interface(name) || names_interface(name, IPipeLine::interface_name) ||
        names_interface(name, IRunnable::interface_name))
        return static_cast<IPipeLine*>(this);
    return nullptr;
}

// Only records the stage and gives it its id, index + 1; linking and starting come with start or
// start_pending_stages. The table has 64 places, so the 65th stage is refused.
int32_t StdPipeLine::add_stage(InterfacePtr<IPoG> stage) {
    if (!stage)
        throw osl_logic_error(L"StdPipeLine::add_stage: no stage.");
    std::lock_guard lock(stages_mutex_);
    if (stage_count_ >= max_stages)
        throw osl_logic_error(L"StdPipeLine::add_stage: a pipeline holds at most 64 stages.");
    const int32_t id = stage_count_ + 1;
    stage->set_id(static_cast<uint32_t>(id));
    stages_[static_cast<size_t>(stage_count_)] = std::move(stage);
    ++stage_count_;
    return id;
}

void StdPipeLine::remove_unstarted_stages(int32_t first) {
    std::vector<InterfacePtr<IPoG>> removed;
    {
        std::lock_guard lock(stages_mutex_);
        // A started stage is never removed: with 3 started and 5 added, a first of 1 becomes 3,
        // and the stages at 3 and 4 go. A first beyond the end removes nothing.
        first = std::max(first, started_count_);
        for (int32_t i = first; i < stage_count_; ++i)
            removed.push_back(std::move(stages_[static_cast<size_t>(i)]));
        stage_count_ = std::min(stage_count_, first);
    }
    // Their destructors run here, outside the lock.
}

// Picks the queue between two neighbours: the one upstream offers, else a new one when capacity is
// not 0, else the one downstream offers. A nonzero capacity thus passes over a downstream offer,
// while offers from both sides are an error. Without a queue the caller gets an exception or empty
// ends, as required says.
StdPipeLine::QueueEnds StdPipeLine::get_message_queue(IPoG* upstream, IPoG* downstream,
                                                      int32_t capacity, bool required) {
    QueueEnds up;
    if (upstream != nullptr) {
        InterfacePtr<IMessageDest> offer(upstream->get_aux_destination(), false);
        up = ends_of(offer.get());
    }
    QueueEnds down;
    if (downstream != nullptr) {
        InterfacePtr<IMessageSource> offer(downstream->get_source(), false);
        down = ends_of(offer.get());
    }
    QueueEnds chosen;
    if (up) {
        if (down)
            throw osl_runtime_error(L"StdPipeLine::get_message_queue: too many message queues.");
        chosen = std::move(up);
    } else if (capacity != 0) {
        InterfacePtr<HvObject<MessageQueue>> queue(new HvObject<MessageQueue>(capacity), false);
        chosen = ends_of(queue.get());
    } else if (down) {
        chosen = std::move(down);
    }
    if (!chosen && required)
        throw osl_runtime_error(L"StdPipeLine::get_message_queue: missing message queue.");
    return chosen;
}

// Queue i feeds stage i and the last queue takes the chain's output, so two stages need queues 0,
// 1 and 2.
bool StdPipeLine::start(InterfacePtr<IMessageDest> report_destination, int32_t input_capacity,
                        int32_t link_capacity, InterfacePtr<IMessageSource> input_queue,
                        bool complete) {
    const bool started = reporting(start_hooks, [&] {
        {
            std::lock_guard lock(stages_mutex_);
            link_capacity_ = link_capacity;
            report_destination_ = std::move(report_destination);
            queues_[0] = input_queue
                             ? ends_of(input_queue.get())
                             : get_message_queue(nullptr, stage_locked(0), input_capacity, true);
            if (!queues_[0])
                throw osl_runtime_error(L"StdPipeLine::get_message_queue: missing message queue.");
            queue_count_ = 1;
            // The queue count rises only after a link is made: if queue 2 cannot be made, the
            // count stays at 2 and covers queues 0 and 1.
            for (int32_t i = 1; i < stage_count_; ++i, ++queue_count_)
                queues_[static_cast<size_t>(i)] =
                    get_message_queue(stage_locked(i - 1), stage_locked(i), link_capacity_, true);
            // With no stage the input is all there is.
            if (stage_count_ > 0) {
                // An open chain leaves this place empty but still counts it; start_pending_stages
                // makes the joint there once the next stage is known.
                queues_[static_cast<size_t>(stage_count_)] =
                    complete ? get_message_queue(stage_locked(stage_count_ - 1), nullptr,
                                                 link_capacity_, true)
                             : QueueEnds{};
                ++queue_count_;
            }
        }
        // The lock is released by now, so the new thread does not find it held by its own starter.
        thread_ = Thread::start(this);
        // Nobody would ever report this pipeline's end.
        if (!thread_.started)
            throw osl_runtime_error(
                L"StdPipeLine::start: the pipeline's thread could not be started.");
        return true;
    });
    pending_stages_ = !complete;
    return started;
}

bool StdPipeLine::start_pending_stages(bool complete) {
    {
        std::lock_guard lock(stages_mutex_);
        // With nothing new to start this returns at once, and pending_stages_ keeps its value
        // whatever complete says.
        if (stage_count_ == started_count_)
            return true;
    }
    const bool started = reporting(extend_hooks, [&] {
        std::lock_guard lock(stages_mutex_);
        if (queue_count_ == 0)
            throw osl_logic_error(
                L"StdPipeLine::start_pending_stages: the pipeline has not been started.");
        // The first new stage reads the output queue of the chain when it has
        // one; an open chain gets its joint here.
        for (int32_t i = started_count_; i < stage_count_; ++i)
            if (!queues_[static_cast<size_t>(i)])
                queues_[static_cast<size_t>(i)] =
                    get_message_queue(stage_locked(i - 1), stage_locked(i), link_capacity_, true);
        // With 2 stages started and 1 added, queue 2 becomes the new stage's input, this sets
        // queue 3, and the count becomes 4.
        queues_[static_cast<size_t>(stage_count_)] =
            complete
                ? get_message_queue(stage_locked(stage_count_ - 1), nullptr, link_capacity_, true)
                : QueueEnds{};
        queue_count_ = stage_count_ + 1;
        // Stages start only after all links are made, so a link that throws leaves none of the new
        // ones running.
        for (int32_t i = started_count_; i < stage_count_; ++i)
            start_stage(i);
        // A stage that could not start left its reports for the control loop,
        // which may be waiting on an empty queue: give it a message to wake on.
        // A full queue wakes it anyway.
        if (!unstarted_reports_.empty()) {
            // try_put does not wait for room, which matters because stages_mutex_ is held here and
            // the control loop may need it. A message the queue does not take is freed with wake.
            std::unique_ptr<Message> wake = std::make_unique<Message>();
            (void)control_queue_->try_put(wake);
        }
        return true;
    });
    pending_stages_ = !complete;
    return started;
}

// The caller holds stages_mutex_. An index outside the chain gives null, and the pointer carries
// no reference of its own.
IPoG* StdPipeLine::stage_locked(int32_t index) const {
    return index >= 0 && index < stage_count_ ? stages_[static_cast<size_t>(index)].get() : nullptr;
}

InterfacePtr<IMessageDest> StdPipeLine::get_queue(int32_t index) {
    std::lock_guard lock(stages_mutex_);
    if (index < 0 || index >= queue_count_)
        return {};
    return queues_[static_cast<size_t>(index)].destination;
}

// The reference returned keeps the stage alive after the lock is released, even when
// remove_unstarted_stages takes it out of the table.
InterfacePtr<IPoG> StdPipeLine::get_stage(int32_t index) {
    std::lock_guard lock(stages_mutex_);
    if (index < 0 || index >= stage_count_)
        return {};
    return stages_[static_cast<size_t>(index)];
}

int32_t StdPipeLine::get_stage_count() {
    std::lock_guard lock(stages_mutex_);
    return stage_count_;
}

// Gives 0 before start. Stages added since the last linking are not counted: a chain of two has 3
// queues, and still 3 after a third add_stage.
int32_t StdPipeLine::get_queue_count() {
    std::lock_guard lock(stages_mutex_);
    return queue_count_;
}

// operation only names the calling method in the error text.
InterfacePtr<IMessageDest> StdPipeLine::started_input(const wchar_t* operation) {
    InterfacePtr<IMessageDest> input = get_queue(0);
    if (!input)
        throw osl_logic_error(std::wstring(L"StdPipeLine::") + operation +
                              L": the pipeline has not been started.");
    return input;
}

// Owns the message from the first line, so it is freed when the pipeline has not been started and
// started_input throws. It is released only once the input queue is in hand.
void StdPipeLine::put(Message* message) {
    std::unique_ptr<Message> owned(message);
    started_input(L"put")->put(owned.release());
}

void StdPipeLine::put_flush(Message* message) {
    std::unique_ptr<Message> owned(message);
    started_input(L"put_flush")->put_flush(owned.release());
}

// Goes to the pipeline's own control queue and not to the first stage's input, so unlike put it
// needs no started chain.
void StdPipeLine::post_control(Message* message) {
    control_queue_->put(message);
}
