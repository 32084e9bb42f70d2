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

#include <array>
#include <thread>

namespace {

constexpr int open_always = 3;
constexpr uint32_t text_file_type = 0x54455854; // 'TEXT'
// The interpreter job of a font download: nothing is printed.
constexpr int32_t download_job_mode = 3;
constexpr int listen_backlog = 9;
constexpr auto one_second = std::chrono::seconds(1);
// Quiet waits after which the interpreter's pending output goes out anyway.
constexpr int quiet_waits_before_replies = 60;

constexpr std::string_view out_marker = "\r\n***OUT***\r\n";
constexpr std::string_view in_marker = "\r\n***IN****\r\n";

const pap::NbpName server_name{"Qrx CID Download", "LaserWriter", "*"};

std::wstring log_name(std::time_t time) {
    std::tm local{};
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
        auto file = logs.open_file(log_name(time != 0 ? time : std::time(nullptr)), open_always, text_file_type,
                                   false, true, false);
        if (file && file->is_open())
            return file;
    } catch (...) {
    }
    return nullptr;
}

} // namespace

ATObject::ATObject() : ATObject(Options{}) {}

ATObject::ATObject(const Options& options) : options_(options) {}

ATObject::~ATObject() = default;

void* ATObject::find_interface(const char* const& name) {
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
    {
        std::lock_guard guard(state_lock_);
        ended_ = false;
    }
    const Thread::StartResult started = Thread::start(static_cast<IRunnable*>(this));
    if (!started.started)
        close_server();
    return started;
}

bool ATObject::make_server() {
    listener_ = std::make_unique<pap::Listener>();
    if (listener_->open(pap::read_server_settings()) && listener_->register_name(server_name)) {
        set_status("initializing");
        if (listener_->listen(listen_backlog)) {
            port_ = listener_->port();
            return true;
        }
    }
    listener_->close();
    return false;
}

void ATObject::stop() {
    stop_requested_ = true;
    ps_interpreter_lock().wake();
    // New clients are refused from now on; a wait for one ends at once.
    close_server();
    if (!connection_active_ || background_stop_.exchange(true))
        return;
    AddRef();
    try {
        std::thread([this] {
            wait_in_background();
            Release();
        }).detach();
    } catch (const std::system_error&) {
        background_stop_ = false;
        Release();
    }
}

// The client may finish what it is sending for the grace time; then the
// connection is shut down, which makes the server's wait for data fail.
void ATObject::wait_in_background() {
    std::unique_lock guard(state_lock_);
    if (!state_changed_.wait_for(guard, options_.stop_grace, [this] { return !connection_active_; }) &&
        connection_ != nullptr)
        connection_->shut_down();
    background_stop_ = false;
}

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
            if (accepted.refused_peer.empty())
                break;
            log_error_line(fmt::format(L"CID font download: a connection from {} was refused; the setting "
                                       L"CIDDownloadPeers does not allow that peer.",
                                       widen(accepted.refused_peer)));
            continue;
        }
        {
            std::lock_guard guard(state_lock_);
            connection_ = accepted.connection.get();
        }
        const bool interpreter_usable = [&] {
            try {
                serve(*accepted.connection);
                return true;
            } catch (const PSFatalError& fatal) {
                log_error_line(fmt::format(L"CID font download: the PostScript interpreter failed: {}",
                                           widen(fatal.what())));
            } catch (const std::exception& failure) {
                log_error_line(fmt::format(L"CID font download failed: {}", widen(failure.what())));
            } catch (...) {
                log_error_line(L"CID font download failed.");
            }
            return false;
        }();
        end_connection();
        accepted.connection.reset();
        if (stop_requested_ || !interpreter_usable)
            break;
    }
    stop();
    {
        std::lock_guard guard(state_lock_);
        ended_ = true;
    }
    state_changed_.notify_all();
}

void ATObject::serve(pap::Connection& connection) {
    send_queued_replies();
    connection_active_ = true;
    connection.make_non_blocking();

    // Ripping pauses; a job being ripped ends first.
    PSInterpreterLock::ReceiverHold hold(ps_interpreter_lock(), stop_requested_);
    if (!hold.held())
        return;
    {
        InterfacePtr<IHvPSPageDevice> page_device(interpreter_->GetPageDevice(), false);
        interpreter_->StartJob(page_device.get(), download_job_mode, nullptr, nullptr, nullptr,
                               static_cast<IHvPSTextOut*>(this));
    }
    try {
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
        for (int quiet = 1;; ++quiet) {
            waited = connection.wait_readable(one_second);
            if (waited != pap::Wait::timed_out)
                break;
            if (quiet == quiet_waits_before_replies)
                send_queued_replies();
        }
        if (waited == pap::Wait::failed)
            return;
        uint16_t flags = 0;
        const int32_t received = connection.receive(buffer.data(), pap::read_size, flags);
        if (received < 0)
            return;
        if (received > 0) {
            set_status("busy");
            log_in(std::string_view(buffer.data(), static_cast<size_t>(received)));
            interpreter_->Execute(buffer.data(), received);
        }
        if ((flags & pap::partial_flag) == 0) {
            interpreter_->EndInput();
            send_queued_replies();
            send_reply({}, true);
        }
        send_queued_replies();
    }
}

void ATObject::end_connection() {
    send_queued_replies();
    {
        std::lock_guard guard(state_lock_);
        connection_ = nullptr;
        connection_active_ = false;
    }
    state_changed_.notify_all();
}

void ATObject::set_status(const char* word) {
    const std::string status = fmt::format("status: {}", word);
    listener_->set_status(status);
    log_out(status + "\n");
}

// Replies.

void ATObject::WriteText(const char* text, int32_t length) {
    if (text != nullptr && length > 0)
        replies_.emplace_back(text, static_cast<size_t>(length));
}

void ATObject::WriteLog(const char* text, int32_t length) { WriteText(text, length); }

void ATObject::send_queued_replies() {
    while (!replies_.empty()) {
        const std::string text = std::move(replies_.front());
        replies_.pop_front();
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
        const pap::Connection::Sent sent = connection->send(text.data(), static_cast<int32_t>(text.size()),
                                                            ends_message ? 0 : pap::partial_flag);
        if (sent == pap::Connection::Sent::broken)
            connection_broken_ = true;
        if (sent == pap::Connection::Sent::all && !text.empty())
            log_out(text);
        return;
    }
}

// The conversation log.

void ATObject::log_out(std::string_view text) { log_entry(out_marker, text); }

void ATObject::log_in(std::string_view text) { log_entry(in_marker, text); }

void ATObject::log_entry(std::string_view marker, std::string_view text) {
    if (!logging_ || !log_)
        return;
    try {
        if (!log_->write(marker.data(), static_cast<uint32_t>(marker.size())))
            return;
    } catch (...) {
        return;
    }
    write_ps_log_text(log_.get(), text);
}
