#pragma once
// StdPoG: the base of every processing stage. A stage is created as
// HvObject<Derived>, given its id by its pipeline, started once, and runs its
// work (process) on a thread of its own until the work returns or throws, or
// until the default handling meets a StopMessage or a JobEndMessage.
//
// The thread always ends the same way: a failure becomes one exception
// message to the destination (RTLExceptionMessage with a text, else
// ExceptionMessage), the source is closed (what is queued and put later is
// destroyed), and one DoneMessage goes to the destination. Nothing escapes
// the thread. Without a destination both messages are destroyed.
//
// Lines travel between stages in bands (ImageBandMessage): the stage's
// message helpers open the bands of its sources, so a stage sees each line on
// its own, and send packs the lines for the destination into bands. Nothing
// overtakes a line: a message that is not a line goes after the lines sent
// before it, and the stage sends what it packed before it waits on an empty
// source and when its thread ends.
//
// Threads: process, handle_message and the raw-data operations run on the
// stage's thread only; start, set_id and the getters on the pipeline's.
// The progress, status and page counters are written by the stage and read by
// the pipeline without a lock, each on its own.

#include "foundation/IPoG.h"
#include "foundation/InterfacePtr.h"
#include "foundation/LineBands.h"
#include "foundation/RawDataMessage.h"
#include "foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>

class StdPoG : public IPoG {
public:
    uint32_t get_id() override { return id_; }
    // Before start: the id is read by the stage's thread.
    void set_id(uint32_t id) override { id_ = id; }

    Thread::StartResult start(InterfacePtr<IMessageDest> destination,
                              InterfacePtr<IMessageSource> source,
                              InterfacePtr<IMessageDest> aux_destination) override;
    void on_stop() override {}
    int32_t get_progress_done() override { return progress_done_.load(std::memory_order_relaxed); }
    int32_t get_progress_total() override {
        return progress_total_.load(std::memory_order_relaxed);
    }
    int32_t get_status() override { return status_.load(std::memory_order_relaxed); }
    int32_t get_pages_begun() override { return pages_begun_.load(std::memory_order_relaxed); }
    // The work done and the total of the current page, for a helper that works
    // for the stage on the stage's thread (the colour engine's progress).
    void set_progress(int32_t done, int32_t total) {
        progress_done_.store(done, std::memory_order_relaxed);
        progress_total_.store(total, std::memory_order_relaxed);
    }

    // The default handling of a message the stage leaves:
    //   StopMessage      destroyed; the thread ends
    //   JobEndMessage    stamped and forwarded; the thread ends
    //   PageBeginMessage counters taken from its size, a page counted, then forwarded
    //   pass-through     stamped and forwarded
    //   anything else    wrapped in an UnknownMessageMessage for the destination
    // Forwarding goes to the auxiliary destination when there is one, else to
    // the destination, else the message is destroyed. The thread ends by
    // throwing Thread::ExitThread.
    void handle_message(Message* message) override;

    // The thread body, run by Thread::start; never called directly.
    void run() override;

    // Hands every message already waiting on the source to handle_message;
    // never waits.
    void handle_pending_messages();

    // Gets messages from source, handing each that is not a RawDataMessage to
    // handle_message, and answers the first block and its length. A closed
    // source ends the thread quietly.
    RawDataMessage::Block read_raw_data(IMessageSource* source, int32_t& length_out);
    // Sends the block in a RawDataMessage, reusing the one read_raw_data kept.
    void send_raw_data(IMessageDest* destination, RawDataMessage::Block data, int32_t length);

    // With a reference added; null when there is none.
    IMessageSource* get_source() override;
    IMessageDest* get_aux_destination() override;
    // Before start, on the thread that builds the chain: an end the stage
    // brings with it (start is then given the same one).
    void set_source(InterfacePtr<IMessageSource> source) { source_ = std::move(source); }
    void set_aux_destination(InterfacePtr<IMessageDest> destination) {
        aux_destination_ = std::move(destination);
    }

    // "IHvUnknown", "IPoG" and "IRunnable": the stage.
    void* find_interface(const char* const& name);

protected:
    StdPoG() = default;
    // Drops the three ends and the kept raw-data message.
    virtual ~StdPoG();

    // The next message of source; a closed source ends the thread quietly.
    Message* next_message(IMessageSource* source);
    // The next message of kind T from the stage's source; every other message
    // on the way goes to handle_message.
    template <class T>
    std::unique_ptr<T> next_of() {
        for (;;) {
            Message* message = next_message(source_.get());
            if (auto* wanted = dynamic_cast<T*>(message))
                return std::unique_ptr<T>(wanted);
            handle_message(message);
        }
    }
    // To the auxiliary destination, else the destination, else destroyed.
    void forward(Message* message);
    // To the destination, else destroyed. Both send and forward pack lines
    // into bands.
    void send(Message* message);
    // Sends the band of lines being packed now.
    void flush_lines();

    struct PageSize {
        int32_t pixels_per_line = 0;
        int32_t lines = 0;
    };

    uint32_t id_ = 0;
    std::atomic<int32_t> progress_done_{0};
    std::atomic<int32_t> progress_total_{1};
    std::atomic<int32_t> status_{0};
    std::unique_ptr<RawDataMessage> kept_raw_data_;
    InterfacePtr<IMessageDest> destination_;
    InterfacePtr<IMessageSource> source_;
    InterfacePtr<IMessageDest> aux_destination_;
    // Both from the last PageBeginMessage: page_size_ is the size a derived
    // stage works to and may change; source_page_size_ stays as it came in.
    PageSize page_size_;
    PageSize source_page_size_;
    std::atomic<int32_t> pages_begun_{0};

private:
    LineBandReader band_reader_;
    LineBandSender band_sender_;

    // The record of the running thread, as its own thread knows it: the
    // record start answers is written after the thread is already running.
    static Thread::StartResult running_thread();
    // The exception message for the exception being handled; null if even
    // that cannot be made.
    Message* make_failure_message();
};
