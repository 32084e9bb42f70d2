#pragma once
// HvSendData: the source stage of a streamed job. An input-method plug-in
// writes the job's bytes into it from its own thread (IHvSendData); the
// stage's own thread only watches its source for control messages. Created
// as HvObject<HvSendData>: the plug-in holds one reference, the pipeline
// another.
//
// States, as the writer sees them:
//   waiting for start  from creation. The first SendBuffer waits (at most the
//                      start time-out) for the pipeline to start the stage:
//                      event 1 (started) opens the stream and a JobBeginMessage
//                      goes first; event 0 (wake) or the time-out abandons it.
//   open               SendBuffer sends each block as a RawDataMessage.
//   ended              EndData, Cancel, Abort, or a StopMessage or
//                      CancelMessage from the pipeline. SendBuffer and
//                      AllocateBuffer answer 2; EndData sends another end.
//   abandoned          the stream is closed to data: SendBuffer and
//                      AllocateBuffer answer 2 and leave blocks with the
//                      writer, since no pipeline reads them.
// The writer's operations change waiting-for-start; ended and cancelled are
// set by the writer and by the stage thread. A mutex makes each check of the
// flags and the send that follows one step, so no data follows the end the
// stage thread sent on a cancel.
//
// Ends: start (pipeline thread) sets them before it signals event 1, under
// ends_mutex_; the writer reads them under the same mutex.

#include "core/SendDataStage.h"
#include "foundation/EventGroup.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class HvSendData : public SendDataStage {
public:
    static constexpr uint32_t default_start_timeout_ms = 60000;
    // How often the stage thread looks at its source while the stream runs.
    static constexpr uint32_t poll_interval_ms = 20;

    // start_timeout_ms: how long the first SendBuffer waits for the start.
    explicit HvSendData(uint32_t start_timeout_ms = default_start_timeout_ms);

    // "IHvUnknown" (the server's own constant) and "IHvSendData": the
    // send-data face; "IPoG": the stage. Not "IRunnable".
    void* find_interface(const char* const& name);

    IPoG* stage_face() { return this; }

    // Once, before the stream is handed to the plug-in.
    void set_job(int32_t job_id, int32_t input_id, const std::wstring& path);
    // The pipeline will not start the stage: a writer waiting for the start
    // gives up at once. Any thread.
    void wake();

    // Starts the thread as every stage does, keeps its record, then lets a
    // waiting writer go on.
    Thread::StartResult start(InterfacePtr<IMessageDest> destination,
                              InterfacePtr<IMessageSource> source,
                              InterfacePtr<IMessageDest> aux_destination) override;
    // Until the stream has ended: handle what waits on the source, then wait
    // a poll interval (cut short when the stream ends).
    void process() override;
    // StopMessage and CancelMessage end the stream and tell the input method
    // the job was stopped; the rest get the default handling.
    void handle_message(Message* message) override;

    // IHvSendData, on the writer's thread.
    int32_t AllocateBuffer(void** buffer, int32_t size) override;
    void FreeBuffer(void* buffer) override;
    int32_t SendBuffer(void* buffer, int32_t length) override;
    void EndData() override;
    void Cancel() override;
    void Abort(const wchar_t* text) override;

    bool is_ended() const { return ended_; }
    bool is_cancelled() const { return cancelled_; }

protected:
    ~HvSendData() override = default;

private:
    static constexpr int32_t abandoned_event = 0;
    static constexpr int32_t started_event = 1;

    // 0 once the stage has started; 2 when abandoned or the wait timed out.
    // Only the first call waits.
    int32_t wait_for_start();
    // Puts into the auxiliary destination, or destroys the message.
    void put_aux(Message* message);
    // Marks the stream ended and wakes the stage thread.
    void set_ended();

    EventGroup events_{2};
    EventGroup end_signal_{1};
    const uint32_t start_timeout_ms_;
    std::mutex ends_mutex_;
    std::mutex send_mutex_;
    Thread::StartResult thread_;
    std::wstring path_;
    int32_t job_id_ = 0;
    int32_t input_id_ = 0;
    std::atomic<bool> ended_{false};
    std::atomic<bool> cancelled_{false};
    bool waiting_for_start_ = true; // the writer's thread only
};
