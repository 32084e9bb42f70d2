#pragma once
// ATObject: the CID-font receiver. A Macintosh font installer sees the
// server as a PostScript printer "Qrx CID Download" of type "LaserWriter"
// (through the PAP stand-in, rip/pap/PapSocket.h) and sends its
// font-downloading PostScript; the receiver hands every piece to the
// interpreter and sends the interpreter's text output back. It serves one
// connection at a time on a thread of its own while the CID-font dialog is
// open, and logs the conversation to "CID Logs/PS Out <time>.txt".
//
// Server states, as clients read them in the status text: initializing
// (start), idle (no connection), waiting (a connection waits for data), busy
// (data came). For each connection the receiver takes the interpreter
// through ps_interpreter_lock(): ripping pauses and the receiver waits for
// the job being ripped before its own interpreter job starts.
//
// A connection is ended when its peer sends nothing for the idle limit, so
// that a silent peer cannot keep ripping paused; the interpreter's output
// waiting for the peer is bounded by the reply limit (the rest is dropped).
//
// Threads: start and stop on the dialog's (user-interface) thread; run on
// the receiver's thread, which the interpreter's text output also comes in
// on, so the reply queue and the log are that thread's alone. The two
// threads share the atomic flags, the listener (which closing makes the
// server's wait fail) and, under state_lock_, the connection. stop never
// blocks: with a connection open a stop thread waits for the connection to
// end, at most the stop grace time, then shuts it down and interrupts the
// interpreter. end_all (the server's exit) ends every connection at once and
// joins every thread of every receiver, whatever the grace time.
//
// Created as HvObject<ATObject>; the thread and a stop thread each hold a
// reference while they run.

#include "core/contract/IHvPSTextOut.h"
#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/FileRef.h"
#include "foundation/IRunnable.h"
#include "foundation/InterfacePtr.h"
#include "foundation/Thread.h"
#include "rip/pap/PapSocket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class ATObject : public IRunnable, public IHvPSTextOut {
public:
    // What a receiver is made with; the defaults are the running system.
    struct Options {
        // The local time the log's name is formed from; the current time when 0.
        std::time_t log_time = 0;
        // How long a stop during a connection lets the client go on.
        std::chrono::milliseconds stop_grace{120000};
        // How long a connection may send nothing before it is ended.
        std::chrono::milliseconds idle_limit{120000};
        // The most bytes of replies that wait for the client.
        size_t reply_limit = 1u << 20;
    };

    ATObject();
    explicit ATObject(const Options& options);

    // Declared again so that both faces share one set; HvObject supplies them.
    void* QueryInterface(const char* const& name) override = 0;
    void AddRef() override = 0;
    void Release() override = 0;
    // "IHvUnknown" and "IRunnable": the runnable; "IHvPSTextOut": the text output.
    void* find_interface(const char* const& name);

    // Opens the log, makes the server socket (where the settings say,
    // pap/PapServerSettings.h) and starts the thread. {0, false} when the
    // server socket cannot be made, named or listened on (with an error line
    // in the system log saying why), and on a second start.
    Thread::StartResult start(IHvPostScriptRIP* interpreter);
    // Ends the server; see the threads note above. Any number of times.
    void stop();
    // The server's exit: every started receiver ends now and all their
    // threads are joined. Any thread but a receiver's.
    static void end_all();

    uint32_t get_id() override { return 1; }
    void set_id(uint32_t) override {}
    void run() override;

    // Queue text as a reply to the client.
    void WriteText(const char* text, int32_t length) override;
    void WriteLog(const char* text, int32_t length) override;

    // The port the server listens on; 0 before start.
    uint16_t port() const { return port_; }
    // Whether the thread has ended, waiting at most limit; for the dialog's
    // owner at shut-down and for tests.
    bool wait_until_ended(std::chrono::milliseconds limit);

protected:
    virtual ~ATObject();

private:
    bool make_server();
    void set_status(const char* word);
    // One accepted connection, from the interpreter job to its end.
    void serve(pap::Connection& connection);
    void receive_loop(pap::Connection& connection);
    void send_reply(std::string_view text, bool ends_message);
    void send_queued_replies();
    void end_connection();
    void close_server();
    void wait_in_background();
    // Runs body on a thread end_all joins, holding a reference meanwhile.
    bool launch(void (ATObject::*body)());
    void run_thread();
    void end_now();
    void interrupt_interpreter();

    void log_out(std::string_view text);
    void log_in(std::string_view text);
    void log_entry(std::string_view marker, std::string_view text);

    Options options_;
    InterfacePtr<IHvPostScriptRIP> interpreter_;
    std::unique_ptr<pap::Listener> listener_;
    uint16_t port_ = 0;
    std::unique_ptr<FileRef> log_;
    bool logging_ = false;
    std::deque<std::string> replies_;
    size_t reply_bytes_ = 0;
    bool replies_dropped_ = false;

    std::atomic<bool> connection_broken_{false};
    std::atomic<bool> stop_requested_{false};
    std::atomic<bool> connection_active_{false};
    std::atomic<bool> background_stop_{false};
    std::atomic<bool> ending_now_{false};
    // Set while the server thread is inside the interpreter's Execute.
    std::atomic<bool> executing_{false};

    std::mutex state_lock_;
    std::condition_variable state_changed_;
    pap::Connection* connection_ = nullptr; // guarded by state_lock_
    bool ended_ = false;                    // guarded by state_lock_
    uint32_t thread_id_ = 0;                // of the last thread launched
};
