/*
 * Carries a writer's blocks into the pipeline as messages on the auxiliary destination, while the
 * stage's own thread polls its source for a stop or cancel. The writer's first send waits on
 * events_ until start has stored the ends, then a JobBeginMessage goes ahead of the data. Flag
 * checks and sends are tied together by send_mutex_; ends_mutex_ covers the ends and the thread
 * record and is taken inside it, so code holding ends_mutex_ must not take send_mutex_.
 */
#include "core/HvSendData.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/StageMessages.h"

#include <memory>
#include <new>

HvSendData::HvSendData(uint32_t start_timeout_ms) : start_timeout_ms_(start_timeout_ms) {}

void* HvSendData::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvSendData::interface_name))
        return static_cast<IHvSendData*>(this);
    if (names_interface(name, IPoG::interface_name))
        return static_cast<IPoG*>(this);
    return nullptr;
}

void HvSendData::set_job(int32_t job_id, int32_t input_id, const std::wstring& path) {
    job_id_ = job_id;
    input_id_ = input_id;
    path_ = path;
}

void HvSendData::wake() {
    events_.set(abandoned_event);
}

Thread::StartResult HvSendData::start(InterfacePtr<IMessageDest> destination,
                                      InterfacePtr<IMessageSource> source,
                                      InterfacePtr<IMessageDest> aux_destination) {
    Thread::StartResult thread;
    {
        std::lock_guard lock(ends_mutex_);
        thread =
            StdPoG::start(std::move(destination), std::move(source), std::move(aux_destination));
        thread_ = thread;
    }
    // Signalled after the ends are stored, because a writer released here reads them at once
    // through put_aux.
    events_.set(started_event);
    return thread;
}

void HvSendData::set_ended() {
    ended_ = true;
    end_signal_.set(0);
}

void HvSendData::process() {
    while (!ended_) {
        handle_pending_messages();
        if (ended_)
            break;
        end_signal_.wait(poll_interval_ms);
    }
}

void HvSendData::handle_message(Message* message) {
    const bool stop = dynamic_cast<StopMessage*>(message) != nullptr;
    const bool cancel = !stop && dynamic_cast<CancelMessage*>(message) != nullptr;
    if (!stop && !cancel) {
        StdPoG::handle_message(message);
        return;
    }
    std::unique_ptr<Message> owned(message);
    {
        // Under this lock a block already being sent goes out before the end of a cancel, and a
        // later SendBuffer sees the flags and answers closed.
        std::lock_guard lock(send_mutex_);
        cancelled_ = true;
        set_ended();
        if (cancel) {
            owned->set_sender_id(id_);
            put_aux(owned.release());
            put_aux(new JobEndMessage(id_));
        }
    }
    // The mutex is released by now, so a writer is not held up while the input list is told.
    if (!use_input_list([this](ICoreInputList& inputs) { inputs.job_stopped(input_id_, job_id_); }))
        log_missing_list(L"Input List");
    if (stop)
        StdPoG::handle_message(owned.release());
}

void HvSendData::put_aux(Message* message) {
    std::unique_ptr<Message> owned(message);
    InterfacePtr<IMessageDest> aux;
    {
        std::lock_guard lock(ends_mutex_);
        aux = aux_destination_;
    }
    if (aux)
        aux->put(owned.release());
}

int32_t HvSendData::wait_for_start() {
    if (!waiting_for_start_)
        return 0;
    // Later calls return 0 even after a time-out, so SendBuffer records that failure in
    // cancelled_.
    waiting_for_start_ = false;
    return events_.wait(start_timeout_ms_) == started_event ? send_ok : send_closed;
}

int32_t HvSendData::AllocateBuffer(void** buffer, int32_t size) {
    if (buffer == nullptr)
        return send_no_memory;
    if (ended_ || cancelled_)
        return send_closed;
    return allocate_block(buffer, size);
}

void HvSendData::FreeBuffer(void* buffer) {
    free_block(buffer);
}

int32_t HvSendData::SendBuffer(void* buffer, int32_t length) {
    if (ended_ || cancelled_)
        return send_closed;
    const bool first = waiting_for_start_;
    if (first && wait_for_start() != send_ok) {
        // Nobody will read this stream: keep it closed, so that later blocks
        // stay with the writer instead of vanishing as if sent.
        cancelled_ = true;
        return send_closed;
    }
    std::lock_guard lock(send_mutex_);
    // Checked again because a stop or cancel may have come during the wait for the start or for
    // the mutex.
    if (ended_ || cancelled_)
        return send_closed;
    if (first)
        put_aux(new JobBeginMessage(static_cast<uint32_t>(input_id_), job_id_, path_));
    // From here the block owns the buffer, so one with length 0 is released here; the returns
    // above leave it with the writer. A first call with length 0 still sends the JobBeginMessage.
    RawDataMessage::Block block(static_cast<uint8_t*>(buffer));
    if (length <= 0 || !block)
        return send_ok;
    put_aux(new RawDataMessage(std::move(block), length));
    progress_total_ += length;
    progress_done_ += length;
    status_ += length;
    return send_ok;
}

void HvSendData::EndData() {
    if (waiting_for_start_) {
        // No JobBeginMessage has gone out yet, so the job is cancelled instead of ended normally.
        Cancel();
        return;
    }
    std::lock_guard lock(send_mutex_);
    put_aux(new JobEndMessage(id_));
    set_ended();
}

void HvSendData::Cancel() {
    (void)wait_for_start();
    std::lock_guard lock(send_mutex_);
    put_aux(new CancelMessage(id_));
    put_aux(new JobEndMessage(id_));
    set_ended();
}

void HvSendData::Abort(const wchar_t* text) {
    (void)wait_for_start();
    std::lock_guard lock(send_mutex_);
    InterfacePtr<IMessageDest> destination;
    Thread::StartResult thread;
    {
        // std::mutex is not recursive and put_aux locks ends_mutex_ again, so this scope must
        // close before the calls below.
        std::lock_guard ends(ends_mutex_);
        destination = destination_;
        thread = thread_;
    }
    if (destination)
        destination->put(
            new RTLExceptionMessage(thread, this, std::wstring(text != nullptr ? text : L"")));
    put_aux(new CancelMessage(id_));
    put_aux(new JobEndMessage(id_));
    set_ended();
}
