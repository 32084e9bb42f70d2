#pragma once
// StdPipeLine: the base of every pipeline. A derived pipeline adds its stages
// (at most 64; a stage's id is its index + 1) and starts the pipeline, which
// links neighbouring stages with queues: queue i is the input of stage i and
// queue i+1 its output; queue 0 is the pipeline's input (put, put_flush) and
// the entry after the last stage its output queue, or empty while the chain
// is open for more stages. The pipeline's own thread starts the stages, then
// takes their reports from the control queue (their auxiliary destination)
// until every stage is done, and ends with one DoneMessage to the report
// destination, always its last message.
//
// Life: built -> started (start) -> optionally extended (start_pending_stages)
// -> stopping (stop_stages) -> ended (DoneMessage sent) -> destroyed with the
// last reference (the Scheduler's register and the thread each hold one).
//
// A stage whose thread does not start is counted done at once, after an
// exception message for it, and both of its queues are closed, so that its
// neighbours end instead of waiting for it; a stage not yet started when the
// stages are stopped is never started and counted done the same way, without
// the exception.
//
// Threads: the pipeline's thread runs run and the control handling; the
// Scheduler's thread starts, extends and stops; put, put_flush and
// post_control come from any thread. stages_mutex_ guards the stage, thread
// and queue tables, never held while a stage's code or a queue is waited on.

#include "engine/IPipeLine.h"
#include "foundation/HvObject.h"
#include "foundation/MessageQueue.h"
#include "foundation/Thread.h"
#include "foundation/osl_exception.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

class DoneMessage;

class StdPipeLine : public IPipeLine {
public:
    static constexpr int32_t max_stages = 64;
    static constexpr int32_t control_capacity = 20;
    // The capacity of queue 0 that every pipeline passes to start.
    static constexpr int32_t input_capacity = 20;

    // The id comes from a process-wide counter (1, 2, ... 0x7FFFFF, then 1
    // again); the Scheduler replaces it with the job's id + 129 before start.
    StdPipeLine();

    uint32_t get_id() override { return id_; }
    // Before start.
    void set_id(uint32_t id) override { id_ = id; }
    void run() override;
    // Takes the stage's reference; no stage, or a 65th, raises osl_logic_error.
    int32_t add_stage(InterfacePtr<IPoG> stage) override;
    bool has_pending_stages() override { return pending_stages_; }
    bool is_stopping() override { return stopping_; }
    // Before start they raise osl_logic_error (there is no queue 0 yet).
    void put_flush(Message* message) override;
    void put(Message* message) override;
    void post_control(Message* message) override;
    bool start(InterfacePtr<IMessageDest> report_destination, int32_t input_capacity,
               int32_t link_capacity, InterfacePtr<IMessageSource> input_queue,
               bool complete) override;
    bool start_pending_stages(bool complete) override;
    bool start_pending_stages_open() override { return start_pending_stages(false); }
    void stop() override;

    // "IHvUnknown" and "IPipeLine" and "IRunnable": the pipeline.
    void* find_interface(const char* const& name);

    // Both faces of one queue between stages.
    struct QueueEnds {
        InterfacePtr<IMessageSource> source;
        InterfacePtr<IMessageDest> destination;
        explicit operator bool() const { return source && destination; }
    };
    // The queue between upstream and downstream (either may be null): an end
    // one of them brings, else a new queue of capacity. Raises
    // osl_runtime_error when both bring one, or when required and there is none.
    static QueueEnds get_message_queue(IPoG* upstream, IPoG* downstream, int32_t capacity,
                                       bool required);

protected:
    ~StdPipeLine();

    // One control message, owned by the caller; true ends the control loop.
    // Here: a DoneMessage goes to stage_done, anything else is ignored.
    virtual bool handle_done_message(Message& message);
    // The stage at index has reported done: lets go of it.
    virtual void release_stage(int32_t index);
    // The failure hooks of start_pending_stages, of the thread body and of
    // start, one per kind of exception; empty here.
    virtual void extend_failed_std(const std::exception& e) {}
    virtual void extend_failed_osl(const osl_exception& e) {}
    virtual void extend_failed_other() {}
    virtual void run_failed_std(const std::exception& e) {}
    virtual void run_failed_osl(const osl_exception& e) {}
    virtual void run_failed_other() {}
    virtual void start_failed_std(const std::exception& e) {}
    virtual void start_failed_osl(const osl_exception& e) {}
    virtual void start_failed_other() {}

    // Releases the stage's entry and answers whether the pipeline is done:
    // false while any stage is held, or when keep_open is set and the chain
    // has no pending stages.
    bool stage_done(const DoneMessage& message, bool keep_open);
    // Tells the stages first..last (queue indices) to stop, last first: a
    // started stage gets on_stop and a StopMessage by put_flush on its input;
    // for any other index the queue there is closed.
    void stop_stages(int32_t first, int32_t last);

    // Takes out the stages added from first on that have not been started,
    // as if they had never been added: a chain whose building failed leaves
    // nothing behind. Started stages stay.
    void remove_unstarted_stages(int32_t first);

    int32_t get_stage_count();
    int32_t get_queue_count();
    // With a reference; empty for an index without a stage.
    InterfacePtr<IPoG> get_stage(int32_t index);
    // The sending face of queue index; empty when there is none.
    InterfacePtr<IMessageDest> get_queue(int32_t index);
    const InterfacePtr<IMessageDest>& get_report_destination() const { return report_destination_; }
    InterfacePtr<IMessageDest> get_control_queue() const {
        return InterfacePtr<IMessageDest>(static_cast<IMessageDest*>(control_queue_.get()));
    }
    // Whether a stage is still held, or a stage that never ran has not been
    // counted done yet.
    bool any_stage_held();

private:
    // The failure hooks of one operation, one per kind of exception.
    struct FailureHooks {
        void (StdPipeLine::*osl)(const osl_exception&);
        void (StdPipeLine::*std)(const std::exception&);
        void (StdPipeLine::*other)();
    };
    static constexpr FailureHooks start_hooks{&StdPipeLine::start_failed_osl,
                                              &StdPipeLine::start_failed_std,
                                              &StdPipeLine::start_failed_other};
    static constexpr FailureHooks extend_hooks{&StdPipeLine::extend_failed_osl,
                                               &StdPipeLine::extend_failed_std,
                                               &StdPipeLine::extend_failed_other};
    static constexpr FailureHooks run_hooks{
        &StdPipeLine::run_failed_osl, &StdPipeLine::run_failed_std, &StdPipeLine::run_failed_other};
    // Runs work and answers its result; an exception goes to the hook for
    // its kind (a request to end the thread to none), and the answer is false.
    template <class Work>
    bool reporting(const FailureHooks& hooks, Work work) {
        try {
            return work();
        } catch (const Thread::ExitThread&) {
        } catch (const osl_exception& e) {
            (this->*hooks.osl)(e);
        } catch (const std::exception& e) {
            (this->*hooks.std)(e);
        } catch (...) {
            (this->*hooks.other)();
        }
        return false;
    }

    // Queue 0's sending face; before start osl_logic_error names operation.
    InterfacePtr<IMessageDest> started_input(const wchar_t* operation);
    // Under stages_mutex_: the stage at index, or null.
    IPoG* stage_locked(int32_t index) const;
    // Under stages_mutex_: starts stage index with its queues, or counts it
    // done at once when the stages are stopping or its thread did not start.
    void start_stage(int32_t index);
    // The next control message: what start_stage counted first, then the
    // control queue's; null once the control queue is closed.
    std::unique_ptr<Message> next_control_message();

    std::mutex stages_mutex_;
    std::array<QueueEnds, max_stages + 1> queues_;
    int32_t queue_count_ = 0;
    std::array<InterfacePtr<IPoG>, max_stages> stages_;
    int32_t stage_count_ = 0;
    std::array<Thread::StartResult, max_stages> threads_{};
    int32_t started_count_ = 0;
    // Reports of stages that never ran, read before the control queue.
    std::deque<std::unique_ptr<Message>> unstarted_reports_;

    std::atomic<uint32_t> id_;
    Thread::StartResult thread_;
    InterfacePtr<IMessageDest> report_destination_;
    const InterfacePtr<HvObject<MessageQueue>> control_queue_;
    std::atomic<bool> stopping_{false};
    int32_t link_capacity_ = 25;
    std::atomic<bool> pending_stages_{false};
};
