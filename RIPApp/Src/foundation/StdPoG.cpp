/*
 * Carries a processing stage from its start to its last message. run calls the derived stage's
 * process, which takes messages through next_message and its relatives; what the stage does not
 * want goes to handle_message. A stop, a job end or a closed source ends the work by throwing
 * Thread::ExitThread, which run catches before it goes through the closing steps.
 */
#include "StdPoG.h"

#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/PageMessages.h"
#include "foundation/SE_Exception.h"
#include "foundation/StageMessages.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"

#include <exception>

StdPoG::~StdPoG() = default; // members release the ends and destroy the kept message

void* StdPoG::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IPoG::interface_name) ||
        names_interface(name, IRunnable::interface_name))
        return static_cast<IPoG*>(this);
    return nullptr;
}

Thread::StartResult StdPoG::start(InterfacePtr<IMessageDest> destination,
                                  InterfacePtr<IMessageSource> source,
                                  InterfacePtr<IMessageDest> aux_destination) {
    // The ends are stored before the thread starts, because run may use them at once.
    destination_ = destination;
    source_ = source;
    aux_destination_ = aux_destination;
    return Thread::start(this);
}

IMessageSource* StdPoG::get_source() {
    IMessageSource* source = source_.get();
    // The added reference belongs to the caller, who has to release it.
    if (source != nullptr)
        source->AddRef();
    return source;
}

IMessageDest* StdPoG::get_aux_destination() {
    IMessageDest* aux = aux_destination_.get();
    if (aux != nullptr)
        aux->AddRef();
    return aux;
}

Thread::StartResult StdPoG::running_thread() {
    return {Thread::current_id(), true};
}

void StdPoG::forward(Message* message) {
    if (aux_destination_)
        band_sender_.send(aux_destination_.get(), message);
    else
        send(message);
}

void StdPoG::send(Message* message) {
    if (destination_)
        band_sender_.send(destination_.get(), message);
    else
        delete message;
}

void StdPoG::flush_lines() {
    band_sender_.flush();
}

Message* StdPoG::next_message(IMessageSource* source) {
    // Before waiting, the lines packed so far go: the receiver may need them
    // before anything more comes.
    if (band_sender_.holds_lines() && !band_reader_.holds_lines(source) &&
        (source == nullptr || !source->has_messages()))
        flush_lines();
    Message* message = band_reader_.get(source);
    // Nothing will ever come from a closed source (or from none).
    if (message == nullptr)
        throw Thread::ExitThread();
    return message;
}

void StdPoG::handle_message(Message* message) {
    if (message == nullptr)
        return;
    if (dynamic_cast<StopMessage*>(message) != nullptr) {
        // Destroyed before the throw, since nobody would own it afterwards.
        delete message;
        throw Thread::ExitThread();
    }
    if (dynamic_cast<JobEndMessage*>(message) != nullptr) {
        message->set_sender_id(id_);
        forward(message);
        throw Thread::ExitThread();
    }
    // The page message is only read here; it travels on through the pass-through branch below, so
    // its counters are set before the next stage sees it.
    if (const auto* page = dynamic_cast<PageBeginMessage*>(message)) {
        const PageGeometry& geometry = page->get_geometry();
        progress_done_.store(0, std::memory_order_relaxed);
        page_size_ = {geometry.pixels_per_line, geometry.lines};
        source_page_size_ = page_size_;
        progress_total_.store(geometry.lines, std::memory_order_relaxed);
        pages_begun_.fetch_add(1, std::memory_order_relaxed);
    }
    if (message->is_pass_through()) {
        message->set_sender_id(id_);
        forward(message);
        return;
    }
    // Owned here until the wrapper exists: if allocating the wrapper throws, the message is still
    // destroyed. That is why the wrapper is given get() and the release comes a line later.
    std::unique_ptr<Message> owned(message);
    Message* wrapper = new UnknownMessageMessage(id_, running_thread(), this, owned.get());
    (void)owned.release(); // the wrapper owns it now
    send(wrapper);
}

void StdPoG::handle_pending_messages() {
    // A StopMessage or JobEndMessage among the waiting ones leaves this loop by exception, and
    // what is queued behind it is not handled.
    while (Message* message = band_reader_.poll(source_.get()))
        handle_message(message);
}

RawDataMessage::Block StdPoG::read_raw_data(IMessageSource* source, int32_t& length_out) {
    for (;;) {
        Message* message = next_message(source);
        auto* raw = dynamic_cast<RawDataMessage*>(message);
        if (raw == nullptr) {
            // This may throw Thread::ExitThread, so the loop ends either with a block or with the
            // end of the thread.
            handle_message(message);
            continue;
        }
        // The emptied message is kept for send_raw_data if the slot is free, otherwise destroyed
        // here. A stage that reads one block and sends one thus goes on using the same message
        // object.
        std::unique_ptr<RawDataMessage> emptied(raw);
        RawDataMessage::Block data = raw->take_data(length_out);
        if (!kept_raw_data_)
            kept_raw_data_ = std::move(emptied);
        return data;
    }
}

void StdPoG::send_raw_data(IMessageDest* destination, RawDataMessage::Block data, int32_t length) {
    // Taking the kept message empties the slot, so the next read_raw_data can fill it again.
    std::unique_ptr<RawDataMessage> message = std::move(kept_raw_data_);
    if (message)
        message->set_data(std::move(data), length);
    else
        message = std::make_unique<RawDataMessage>(std::move(data), length);
    // The message already owns the block, so both are destroyed on this return.
    if (destination == nullptr)
        return;
    // The block is put directly and not through the band sender, so lines packed earlier must go
    // first or it would overtake them.
    flush_lines();
    destination->put(message.release());
}

Message* StdPoG::make_failure_message() {
    const Thread::StartResult thread = running_thread();
    try {
        try {
            // Throws the exception run is handling once more, to sort it by type. Called outside a
            // catch block, this would terminate the process.
            throw;
        } catch (const osl_exception& e) {
            return new RTLExceptionMessage(thread, this, e);
        } catch (const SE_Exception& e) {
            return new RTLExceptionMessage(thread, this, describe_se_exception(e));
        } catch (const std::exception& e) {
            const std::string text = e.what();
            // An exception with an empty text is reported as a plain ExceptionMessage, the kind
            // that stands for a failure without text.
            if (!text.empty())
                return new RTLExceptionMessage(thread, this, widen(text));
            return new ExceptionMessage(thread, this);
        } catch (...) {
            return new ExceptionMessage(thread, this);
        }
    } catch (...) {
        // Making the detailed message failed (out of memory, a text that
        // would not convert): fall back to the plain one.
    }
    try {
        return new ExceptionMessage(thread, this);
    } catch (...) {
        return nullptr;
    }
}

void StdPoG::run() {
    progress_total_.store(0, std::memory_order_relaxed);
    progress_done_.store(0, std::memory_order_relaxed);

    // Made before the work, so that the thread can always end with it.
    std::unique_ptr<DoneMessage> done;
    // If this fails, done stays null and is made at the end instead.
    try {
        done = std::make_unique<DoneMessage>(id_, running_thread(), this);
    } catch (...) {
    }

    Message* failure = nullptr;
    // ExitThread is the ordinary end and leaves failure null; anything else becomes a failure
    // message, if one can be made.
    try {
        process();
    } catch (const Thread::ExitThread&) {
    } catch (...) {
        failure = make_failure_message();
    }
    // Done after a failure too, so that lines the stage had already sent arrive ahead of the
    // failure message. Each closing step has a try block of its own: one that throws does not keep
    // the later ones from running.
    try {
        flush_lines();
    } catch (...) {
    }

    // The ends are foreign objects to us: whatever they throw must not keep
    // the thread from its last message.
    try {
        if (failure != nullptr)
            send(failure);
    } catch (...) {
    }
    try {
        if (source_)
            source_->close();
    } catch (...) {
    }
    try {
        // Second attempt, for when the first found no memory; process has ended since and its
        // locals are gone.
        if (!done)
            done = std::make_unique<DoneMessage>(id_, running_thread(), this);
        send(done.release());
    } catch (...) {
    }
}
