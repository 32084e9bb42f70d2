/*
 * Runs a PAP server that feeds PostScript from its clients to the interpreter and sends the
 * interpreter's output back. start opens the listener and launches run_thread; run then takes one
 * client at a time, and serve holds the interpreter for that client while receive_loop executes
 * the pieces as they arrive. WriteText only queues output, which the server thread sends between
 * pieces. Other threads end the work through atomic flags, by closing the listener and by shutting
 * the connection down under state_lock_. The process-wide Receivers list lets end_all stop and
 * join the threads of all receivers.
 */
#include "rip/ATObject.h"

#include "core/CoreLog.h"
#include "core/contract/IHvPSPageDevice.h"
#include "core/contract/PSFatalError.h"
#include "foundation/FolderSpec.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "rip/PSInterpreterLock.h"
#include "rip/StdPSTextOut.h"
#include "rip/pap/PapServerSettings.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int open_always = 3;
constexpr uint32_t text_file_type = 0x54455854; // 'TEXT'
// The interpreter job of a font download: nothing is printed.
constexpr int32_t download_job_mode = 3;
// Clients that the system may keep waiting while run serves another one.
constexpr int listen_backlog = 9;
constexpr auto one_second = std::chrono::seconds(1);
// Quiet time after which the interpreter's pending output goes out anyway.
constexpr auto quiet_time_before_replies = std::chrono::seconds(60);

constexpr std::string_view out_marker = "\r\n***OUT***\r\n";
constexpr std::string_view in_marker = "\r\n***IN****\r\n";

// Object, type and zone of the name under which clients find the server; "*" means the server's
// own zone.
const pap::NbpName server_name{"Qrx CID Download", "LaserWriter", "*"};

std::wstring log_name(std::time_t time) {
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the additions below: 124 and 0 print as
    // 2024-01.
    localtime_r(&time, &local);
    return fmt::format(L"PS Out {:04d}-{:02d}-{:02d} {:02d}{:02d}{:02d}.txt", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Null when the folder or the file cannot be made: the receiver then runs
// without its log.
std::unique_ptr<FileRef> open_log(std::time_t time) {
    try {
        FolderSpec program_folder;
        if (!program_folder.set(appfolder))
            return nullptr;
        FolderSpec logs;
        program_folder.create_subfolder(L"CID Logs", logs);
        // A log time of 0 means that none was given, and the current time names the file.
        auto file = logs.open_file(log_name(time != 0 ? time : std::time(nullptr)), open_always,
                                   text_file_type, false, true, false);
        if (file && file->is_open())
            return file;
    } catch (...) {
    }
    return nullptr;
}

// Every receiver whose server thread runs, and the threads of all
// receivers, so that the server's exit can end them and wait for them.
struct Receivers {
    struct Entry {
        std::thread thread;
        // Shared with the thread's lambda, which sets it after its Release, when the receiver may
        // already be deleted. It therefore cannot be a member of ATObject.
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Guards both lists. end_all holds it while it calls running receivers, and a receiver takes
    // itself off under it, so no listed receiver can go away during that call. state_lock_ may be
    // taken while this lock is held, so never take them the other way round.
    std::mutex lock;
    std::vector<ATObject*> running;
    std::vector<Entry> threads;

    // Under lock: threads that have ended are joined, so the list stays short.
    void join_ended() {
        for (auto at = threads.begin(); at != threads.end();) {
            // The flag is the last thing a thread sets, so the join is short and cannot wait for a
            // thread that itself needs the lock held here.
            if (*at->done) {
                at->thread.join();
                at = threads.erase(at);
            } else {
                ++at;
            }
        }
    }
};

Receivers& receivers() {
    // A thread still joinable when this list is destroyed would terminate the program, so end_all
    // has to run before the process exits.
    static Receivers list;
    return list;
}

} // namespace

ATObject::ATObject() : ATObject(Options{}) {}

ATObject::ATObject(const Options& options) : options_(options) {}

ATObject::~ATObject() = default;

void* ATObject::find_interface(const char* const& name) {
    // Both names answer with the same base, so that a caller asking for the unknown interface gets
    // one fixed address although the class has two interface bases.
    if (is_unknown_interface(name) || names_interface(name, IRunnable::interface_name))
        return static_cast<IRunnable*>(this);
    if (names_interface(name, IHvPSTextOut::interface_name))
        return static_cast<IHvPSTextOut*>(this);
    return nullptr;
}

// Start and stop.

Thread::StartResult ATObject::start(IHvPostScriptRIP* interpreter) {
    // One start per receiver: its thread may still use the server it made.
    if (listener_)
        return {0, false};
    // Checked before make_server creates listener_, so a call without an interpreter does not use
    // up the receiver's one start.
    if (interpreter == nullptr) {
        log_error_line(L"CID font download: there is no PostScript interpreter to receive fonts.");
        return {0, false};
    }
    connection_broken_ = false;
    interpreter_ = InterfacePtr<IHvPostScriptRIP>(interpreter);
    logging_ = false;
    log_ = open_log(options_.log_time);
    if (log_) {
        logging_ = true;
        log_out("File Opened\n");
    }
    if (!make_server())
        return {0, false};
    log_out("Begin Server Started\n");
    replies_.clear();
    reply_bytes_ = 0;
    {
        // Must come before the launch: set later, it could wipe out the true of a thread that has
        // already ended, and wait_until_ended would wait in vain.
        std::lock_guard guard(state_lock_);
        ended_ = false;
    }
    Thread::StartResult started;
    {
        // Counted before the thread may end and take itself off.
        std::lock_guard guard(receivers().lock);
        receivers().running.push_back(this);
    }
    if (launch(&ATObject::run_thread)) {
        started = {thread_id_, true};
    } else {
        std::lock_guard guard(receivers().lock);
        std::erase(receivers().running, this);
    }
    if (!started.started) {
        log_error_line(L"CID font download: the receiver's thread could not be started.");
        close_server();
    }
    return started;
}

bool ATObject::make_server() {
    listener_ = std::make_unique<pap::Listener>();
    const pap::Listener::Where where = pap::read_server_settings();
    // Cleared so that the message below cannot name an error left over from some earlier call; if
    // it is still 0, the text is "unknown error".
    errno = 0;
    if (listener_->open(where) && listener_->register_name(server_name)) {
        set_status("initializing");
        if (listener_->listen(listen_backlog)) {
            port_ = listener_->port();
            return true;
        }
    }
    // Saved first, because close may change errno.
    const int error = errno;
    listener_->close();
    log_error_line(
        fmt::format(L"CID font download: the server could not be opened on port {}: {}", where.port,
                    error != 0 ? widen(std::strerror(error)) : std::wstring(L"unknown error")));
    return false;
}

void ATObject::stop() {
    // Set before the wake, so that a server thread woken from its wait for the interpreter finds
    // the request.
    stop_requested_ = true;
    ps_interpreter_lock().wake();
    // New clients are refused from now on; a wait for one ends at once.
    close_server();
    // Without a client, closing the listener was enough. With one, the exchange lets only the
    // first of several calls start the background wait. run also calls stop as it ends, when no
    // connection is active any more.
    if (!connection_active_ || background_stop_.exchange(true))
        return;
    if (!launch(&ATObject::wait_in_background)) {
        // Without a stop thread the connection ends now.
        background_stop_ = false;
        end_now();
    }
}

// The client may finish what it is sending for the grace time; then the
// connection is shut down, which makes the server's waits fail, and the
// interpreter is interrupted, should the piece in hand keep it.
void ATObject::wait_in_background() {
    std::unique_lock guard(state_lock_);
    // The wait gives up state_lock_ while it sleeps. It returns early when end_connection clears
    // connection_active_, in which case nothing is shut down, or when end_now cuts the grace time
    // short.
    const bool ended = state_changed_.wait_for(
        guard, options_.stop_grace, [this] { return !connection_active_ || ending_now_; });
    if (!ended || ending_now_) {
        // Safe to use under state_lock_, as end_connection clears the pointer under the same lock
        // before run destroys the connection.
        if (connection_ != nullptr)
            connection_->shut_down();
        // Released before the interpreter is interrupted, so that the server thread can get the
        // lock in end_connection.
        guard.unlock();
        interrupt_interpreter();
    }
    background_stop_ = false;
}

bool ATObject::launch(void (ATObject::*body)()) {
    Receivers& list = receivers();
    // Held until the entry is in the list, so end_all cannot look in between and miss a running
    // thread.
    std::lock_guard guard(list.lock);
    list.join_ended();
    Receivers::Entry entry{std::thread(), std::make_shared<std::atomic<bool>>(false)};
    // The thread's own reference, taken before it exists, so the receiver outlives its caller's
    // Release. The lambda gives it back at its end, or the catch below does if no thread was made.
    AddRef();
    try {
        entry.thread = std::thread([this, body, done = entry.done] {
            (this->*body)();
            Release();
            *done = true;
        });
    } catch (const std::system_error&) {
        Release();
        return false;
    }
    // Only for the caller to keep; the number is never 0.
    thread_id_ = static_cast<uint32_t>(std::hash<std::thread::id>{}(entry.thread.get_id())) | 1u;
    list.threads.push_back(std::move(entry));
    return true;
}

void ATObject::end_now() {
    // Set before state_lock_ is taken further down, so wait_in_background either sees it when it
    // tests its condition or is already asleep when notify_all comes.
    ending_now_ = true;
    stop_requested_ = true;
    ps_interpreter_lock().wake();
    close_server();
    {
        std::lock_guard guard(state_lock_);
        if (connection_ != nullptr)
            connection_->shut_down();
    }
    state_changed_.notify_all();
    interrupt_interpreter();
}

// Once per piece, whoever asks first.
void ATObject::interrupt_interpreter() {
    // executing_ is true only around Execute, so nothing is interrupted between pieces, and the
    // exchange picks one winner when two threads ask at once.
    if (executing_.exchange(false) && interpreter_)
        interpreter_->Interrupt();
}

void ATObject::end_all() {
    Receivers& list = receivers();
    // A thread ended in one pass may have launched another before it finished, so passes go on
    // until one finds no threads.
    for (;;) {
        std::vector<Receivers::Entry> threads;
        {
            std::lock_guard guard(list.lock);
            for (ATObject* receiver : list.running)
                receiver->end_now();
            // Moved out and joined without the lock, because the server threads need it to take
            // themselves off the list. This must not run on a receiver's own thread, which would
            // then join itself.
            threads = std::move(list.threads);
            list.threads.clear();
        }
        if (threads.empty())
            return;
        for (Receivers::Entry& entry : threads)
            entry.thread.join();
    }
}

// The listener is closed but not destroyed, as the server thread may still be inside one of its
// calls.
void ATObject::close_server() {
    if (listener_)
        listener_->close();
}

bool ATObject::wait_until_ended(std::chrono::milliseconds limit) {
    std::unique_lock guard(state_lock_);
    return state_changed_.wait_for(guard, limit, [this] { return ended_; });
}

// The server loop.

void ATObject::run() {
    stop_requested_ = false;
    for (;;) {
        set_status("idle");
        if (listener_->wait_for_connection() != pap::Wait::ready || stop_requested_)
            break;
        pap::Listener::Accepted accepted = listener_->accept();
        if (!accepted.connection) {
            // A refused peer costs only its own connection, and the loop goes on; no connection
            // and no peer name means that accept itself failed, which ends the server.
            if (accepted.refused_peer.empty())
                break;
            log_error_line(
                fmt::format(L"CID font download: a connection from {} was refused; the setting "
                            L"CIDDownloadPeers does not allow that peer.",
                            widen(accepted.refused_peer)));
            continue;
        }
        {
            // Published under the lock, so that a stop from another thread can shut this
            // connection down.
            std::lock_guard guard(state_lock_);
            connection_ = accepted.connection.get();
        }
        // An exception of any kind ends the server after this client. A normal return from serve,
        // also after a lost connection, leaves it ready for the next client.
        const bool interpreter_usable = [&] {
            try {
                serve(*accepted.connection);
                return true;
            } catch (const PSFatalError& fatal) {
                log_error_line(
                    fmt::format(L"CID font download: the PostScript interpreter failed: {}",
                                widen(fatal.what())));
            } catch (const std::exception& failure) {
                log_error_line(fmt::format(L"CID font download failed: {}", widen(failure.what())));
            } catch (...) {
                log_error_line(L"CID font download failed.");
            }
            return false;
        }();
        // Must come before the reset: it still sends on the connection, then clears the pointer
        // that other threads use.
        end_connection();
        accepted.connection.reset();
        if (stop_requested_ || !interpreter_usable)
            break;
    }
    // Closes the listener also when the loop ended without a stop request.
    stop();
    {
        // Done while this thread still holds its reference, so end_all cannot come upon a deleted
        // receiver in the list.
        std::lock_guard guard(receivers().lock);
        std::erase(receivers().running, this);
    }
    {
        std::lock_guard guard(state_lock_);
        ended_ = true;
    }
    state_changed_.notify_all();
}

void ATObject::run_thread() {
    try {
        run();
    } catch (const Thread::ExitThread&) {
    }
}

void ATObject::serve(pap::Connection& connection) {
    send_queued_replies();
    // Reset for each client, so the message about dropped output is logged once per connection.
    replies_dropped_ = false;
    connection_active_ = true;
    connection.make_non_blocking();

    // Ripping pauses; a job being ripped ends first.
    PSInterpreterLock::ReceiverHold hold(ps_interpreter_lock(), stop_requested_);
    // Not held means that a stop came during the wait; no job was started, so there is none to
    // end.
    if (!hold.held())
        return;
    {
        InterfacePtr<IHvPSPageDevice> page_device(interpreter_->GetPageDevice(), false);
        interpreter_->StartJob(page_device.get(), download_job_mode, nullptr, nullptr, nullptr,
                               static_cast<IHvPSTextOut*>(this));
    }
    try {
        // After StartJob, EndJob is called once whether the loop returns or throws, except after
        // PSFatalError, which is caught first for that reason.
        receive_loop(connection);
    } catch (const PSFatalError&) {
        throw; // the interpreter is called no more
    } catch (...) {
        interpreter_->EndJob();
        throw;
    }
    interpreter_->EndJob();
}

void ATObject::receive_loop(pap::Connection& connection) {
    std::array<char, pap::read_size> buffer{};
    while (!stop_requested_) {
        set_status("waiting");
        if (!connection.prime_read(pap::read_size))
            return;
        pap::Wait waited;
        // Taken anew for each piece, so the idle limit measures one pause and not the whole
        // connection.
        const auto quiet_since = std::chrono::steady_clock::now();
        bool replies_sent = false;
        for (;;) {
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - quiet_since);
            if (quiet >= options_.idle_limit) {
                log_error_line(fmt::format(
                    L"CID font download: {} sent nothing for {:g} s; the connection is ended.",
                    widen(connection.peer()), double(options_.idle_limit.count()) / 1000));
                return;
            }
            // Waits in steps of at most a second, so that the check for pending replies gets its
            // turn, and never past the limit: with 300 ms left, it waits 300 ms.
            waited = connection.wait_readable(
                std::min<std::chrono::milliseconds>(one_second, options_.idle_limit - quiet));
            if (waited != pap::Wait::timed_out)
                break;
            if (!replies_sent &&
                std::chrono::steady_clock::now() - quiet_since >= quiet_time_before_replies) {
                send_queued_replies();
                replies_sent = true;
            }
        }
        if (waited == pap::Wait::failed)
            return;
        uint16_t flags = 0;
        const int32_t received = connection.receive(buffer.data(), pap::read_size, flags);
        // Only a negative count ends the connection. A piece of 0 bytes goes on to the flags,
        // since it can still mark the end of the input.
        if (received < 0)
            return;
        if (received > 0) {
            set_status("busy");
            log_in(std::string_view(buffer.data(), static_cast<size_t>(received)));
            executing_ = true;
            try {
                interpreter_->Execute(buffer.data(), received);
            } catch (...) {
                // Cleared on failure too, or a later stop would interrupt an interpreter that is
                // not running a piece.
                executing_ = false;
                throw;
            }
            executing_ = false;
        }
        // No partial flag means the client's last piece. EndInput comes first, so that output it
        // causes is still sent ahead of the empty reply that closes the message.
        if ((flags & pap::partial_flag) == 0) {
            interpreter_->EndInput();
            send_queued_replies();
            send_reply({}, true);
        }
        send_queued_replies();
    }
}

void ATObject::end_connection() {
    // Sent while connection_ is still set; afterwards send_reply would drop the text.
    send_queued_replies();
    {
        std::lock_guard guard(state_lock_);
        connection_ = nullptr;
        connection_active_ = false;
    }
    // Wakes wait_in_background, which then leaves without shutting anything down.
    state_changed_.notify_all();
}

void ATObject::set_status(const char* word) {
    const std::string status = fmt::format("status: {}", word);
    listener_->set_status(status);
    log_out(status + "\n");
}

// Replies.

void ATObject::WriteText(const char* text, int32_t length) {
    if (text == nullptr || length <= 0)
        return;
    const auto size = static_cast<size_t>(length);
    // Compares with the room left instead of adding, so the sum cannot overflow, and the min keeps
    // the difference from wrapping below 0. With a limit of 1000 and 990 bytes waiting, 10 more
    // are taken and 11 are dropped whole.
    if (size > options_.reply_limit - std::min(reply_bytes_, options_.reply_limit)) {
        if (!replies_dropped_)
            log_error_line(fmt::format(
                L"CID font download: over {} bytes of the interpreter's output wait for the "
                L"client; the rest of it is dropped.",
                options_.reply_limit));
        replies_dropped_ = true;
        return;
    }
    replies_.emplace_back(text, size);
    reply_bytes_ += size;
}

void ATObject::WriteLog(const char* text, int32_t length) {
    WriteText(text, length);
}

void ATObject::send_queued_replies() {
    while (!replies_.empty()) {
        const std::string text = std::move(replies_.front());
        // Taken off before it is sent, so text that cannot be delivered is gone, not tried again.
        // The queue empties even without a connection, which makes room under the limit.
        replies_.pop_front();
        reply_bytes_ -= text.size();
        send_reply(text, false);
    }
}

void ATObject::send_reply(std::string_view text, bool ends_message) {
    if (ends_message)
        log_out("End Of File Sent\n");
    pap::Connection* connection = connection_; // this thread is the one that changes it
    if (connection == nullptr)
        return;
    // The whole rest goes in one send; a connection not yet writable is
    // waited for again.
    for (;;) {
        if (connection_broken_)
            return;
        const pap::Wait waited = connection->wait_writable(one_second);
        if (waited == pap::Wait::failed) {
            connection_broken_ = true;
            return;
        }
        if (waited == pap::Wait::timed_out)
            continue;
        // Flags of 0 mark the last piece of a reply and the partial flag says that more follows.
        // An empty text with ends_message set sends the end mark alone.
        const pap::Connection::Sent sent = connection->send(
            text.data(), static_cast<int32_t>(text.size()), ends_message ? 0 : pap::partial_flag);
        if (sent == pap::Connection::Sent::broken)
            connection_broken_ = true;
        // Only text that went out completely is logged, so the log does not show replies the
        // connection did not take.
        if (sent == pap::Connection::Sent::all && !text.empty())
            log_out(text);
        return;
    }
}

// The conversation log.

void ATObject::log_out(std::string_view text) {
    log_entry(out_marker, text);
}

void ATObject::log_in(std::string_view text) {
    log_entry(in_marker, text);
}

void ATObject::log_entry(std::string_view marker, std::string_view text) {
    if (!logging_ || !log_)
        return;
    // A failing log must not disturb the download: without its marker the entry is given up
    // quietly.
    try {
        if (!log_->write(marker.data(), static_cast<uint32_t>(marker.size())))
            return;
    } catch (...) {
        return;
    }
    write_ps_log_text(log_.get(), text);
}
