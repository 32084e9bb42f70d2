// The CID-font receiver over the PAP stand-in: a download client of ours on
// one side, a fake interpreter that records its calls on the other.

#include "rip/ATObject.h"

#include "core/ScopedSystemLog.h"
#include "core/WinPrefImp.h"
#include "core/contract/IHvPSTextOut.h"
#include "core/contract/PSFatalError.h"
#include "foundation/CKey.h"
#include "foundation/HvObject.h"
#include "rip/PSInterpreterLock.h"
#include "support/CidFontClient.h"
#include "support/Eventually.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::CidFontClient;

// Records every call as a line; each "%%reply" in a piece makes it write a
// reply on the job's text output, and "%%busy" keeps it inside Execute until
// it is interrupted.
class FakeInterpreter : public IHvPostScriptRIP {
public:
    // The result travels as a void pointer, so it is cast to the interface first; the caller casts
    // it back to that type without knowing the object behind it.
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPostScriptRIP::interface_name))
            return static_cast<IHvPostScriptRIP*>(this);
        return nullptr;
    }
    // Not recorded, so the expected call lists start with GetPageDevice.
    bool Initialize(int32_t, IHvPSMemory*, IHvPSPrinterList*, IHvPSTextOut*,
                    IHvPSCommand*) override {
        return true;
    }
    // With null as the answer, the receiver has no page device to hand to StartJob, which is why
    // the expected line there lacks "with objects".
    IHvPSPageDevice* GetPageDevice() override {
        record("GetPageDevice");
        return nullptr;
    }
    bool StartJob(IHvUnknown* page_device, int32_t mode, IHvUnknown* output, IHvUnknown* setup,
                  IHvPSColor* colour, IHvUnknown* text_out) override {
        // QueryInterface hands out a counted reference. It is kept for the length of the job and
        // given back in EndJob, or in Execute when the interpreter dies.
        text_out_ =
            text_out != nullptr
                ? static_cast<IHvPSTextOut*>(text_out->QueryInterface(IHvPSTextOut::interface_name))
                : nullptr;
        // The four other objects are expected to be null. A start with mode 3, none of them and a
        // text output reads "StartJob 3 to the receiver"; one object too many would change the
        // line and fail the comparison.
        const bool bare =
            page_device == nullptr && output == nullptr && setup == nullptr && colour == nullptr;
        record("StartJob " + std::to_string(mode) + (bare ? "" : " with objects") +
               (text_out_ != nullptr ? " to the receiver" : ""));
        return true;
    }
    // The piece is recorded before any marker in it acts, so a test can wait for the line "Execute
    // %%busy" and know that the call has been entered while it is still blocked.
    bool Execute(const char* text, int32_t length) override {
        const std::string piece(text, static_cast<size_t>(length));
        record("Execute " + piece);
        // The search goes on one character after the last hit, so a piece with four markers writes
        // four replies of 12 bytes, all before Execute returns.
        for (size_t at = piece.find("%%reply"); at != std::string::npos && text_out_ != nullptr;
             at = piece.find("%%reply", at + 1))
            text_out_->WriteText("font stored\n", 12);
        if (piece.find("%%busy") != std::string::npos) {
            // The wait gives up the lock, so record and calls keep working from other threads
            // while this call hangs.
            std::unique_lock guard(lock_);
            changed_.wait(guard, [this] { return interrupted_; });
        }
        // The receiver makes no EndJob call after this exception, so the text output has to be
        // released here; otherwise the receiver would keep a reference that nobody gives back.
        if (piece.find("%%fatal") != std::string::npos) {
            // A dead interpreter keeps nothing of its job.
            text_out_->Release();
            text_out_ = nullptr;
            throw PSFatalError("the interpreter died");
        }
        return true;
    }
    void EndInput() override { record("EndInput"); }
    // The flag is set in a scope of its own because record takes the same mutex, which is not
    // recursive. The notification in record is also what wakes a blocked Execute. The flag stays
    // set, so a test with several busy cases needs a new interpreter for each.
    void Interrupt() override {
        {
            std::lock_guard guard(lock_);
            interrupted_ = true;
        }
        record("Interrupt");
    }
    // The reference is given back before the line is recorded, so a test that has seen "EndJob"
    // knows that this object no longer holds the receiver.
    bool EndJob() override {
        if (text_out_ != nullptr)
            text_out_->Release();
        text_out_ = nullptr;
        record("EndJob");
        return true;
    }
    void Shutdown() override {}

    // Called by the receiver's calls and also directly by test threads that pose as ripping jobs,
    // so one list shows the order between them.
    void record(const std::string& line) {
        {
            std::lock_guard guard(lock_);
            calls_.push_back(line);
        }
        changed_.notify_all();
    }
    // The calls so far.
    std::vector<std::string> calls() {
        // Returns a copy made under the lock, since the receiver's thread may add lines while the
        // test compares.
        std::lock_guard guard(lock_);
        return calls_;
    }
    // Whether line is among the calls times times within the limit.
    bool wait_for(const std::string& line, std::ptrdiff_t times = 1,
                  std::chrono::milliseconds limit = 20s) {
        std::unique_lock guard(lock_);
        // The condition is checked before the first wait, so a line recorded earlier counts too.
        // More than the wanted number also satisfies it; tests that need an exact number compare
        // the whole list afterwards.
        return changed_.wait_for(
            guard, limit, [&] { return std::count(calls_.begin(), calls_.end(), line) >= times; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    // A counted reference, null outside a job.
    IHvPSTextOut* text_out_ = nullptr;
    // Guarded by lock_, as it is set on one thread and awaited on another.
    bool interrupted_ = false;
};

// Tests start a receiver, talk to it through a real socket as a client, and compare what the fake
// interpreter recorded. The destructor body ends every receiver before any member goes, so the
// temporary settings, folder and log are still there while receiver threads finish.
class ATObjectTest : public ::testing::Test {
protected:
    // Port 0 lets the system choose a free port, so tests do not collide; they ask the receiver
    // for the real one. The members, registry among them, are already built when this body runs.
    ATObjectTest() {
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        settings.set_value(L"CIDDownloadPort", 0);
    }

    // A started receiver.
    InterfacePtr<HvObject<ATObject>> start(ATObject::Options options = {}) {
        // A fixed time makes the name of the log file predictable, which log_text depends on.
        options.log_time = test_support::fixed_time;
        InterfacePtr<HvObject<ATObject>> receiver(new HvObject<ATObject>(options), false);
        EXPECT_TRUE(receiver->start(interpreter.get()).started);
        EXPECT_NE(receiver->port(), 0);
        // This second reference keeps the receiver until the fixture goes. Tests that count
        // references therefore expect 2 for a receiver from start: their own and this one.
        started_.push_back(receiver);
        return receiver;
    }
    // As at the server's exit: no receiver's thread outlives the test's
    // folders and settings.
    ~ATObjectTest() override { ATObject::end_all(); }
    static void set_peers(const std::wstring& peers) {
        // Tests write the setting before they start the receiver that is to follow it.
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        settings.set_string(L"CIDDownloadPeers", peers);
    }
    std::string log_text() {
        return test_support::read_bytes(program / "CID Logs" / "PS Out 2024-03-05 140709.txt");
    }

    test_support::ScopedUtc utc;
    test_support::ScopedRegistry registry;
    test_support::ScopedProgramFolder program;
    ScopedSystemLog system_log;
    InterfacePtr<HvObject<FakeInterpreter>> interpreter{new HvObject<FakeInterpreter>(), false};

private:
    std::vector<InterfacePtr<HvObject<ATObject>>> started_;
};

// Polls a state no event announces.
template <class Condition>
bool eventually(Condition condition) {
    // The long limit matters only for a failing test, as the poll ends once the condition holds.
    return test_support::eventually(condition, 60s);
}

// Builds one block of the expected log: the receiver's own messages and the interpreter's replies
// stand under this heading, the pieces from the client under the one built by in.
std::string out(const std::string& text) {
    return "\r\n***OUT***\r\n" + text;
}
std::string in(const std::string& text) {
    return "\r\n***IN****\r\n" + text;
}

// One connection is one interpreter job: each piece becomes an Execute, the end of the message an
// EndInput and the closed connection an EndJob. The log shows the same path, with every piece
// between a busy and a waiting status.
TEST_F(ATObjectTest, AFontInThreePiecesReachesTheInterpreterAndTheLog) {
    auto receiver = start();
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    EXPECT_EQ(client.status(), "status: waiting");
    // The interpreter's output to the second piece comes back before the
    // empty piece that ends the server's message.
    EXPECT_EQ(client.download({"%!PS-Adobe-3.0 Resource-CIDFont\n", "/Ryumin %%reply\n", "end"}),
              "font stored\n");
    client.close();
    ASSERT_TRUE(interpreter->wait_for("EndJob"));
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                        "Execute %!PS-Adobe-3.0 Resource-CIDFont\n",
                                        "Execute /Ryumin %%reply\n", "Execute end", "EndInput",
                                        "EndJob"}));
    // Every line feed is written with a carriage return before it; the
    // receiver is idle again after the connection.
    const std::string expected =
        out("File Opened\r\n") + out("status: initializing\r\n") + out("Begin Server Started\r\n") +
        out("status: idle\r\n") + out("status: waiting\r\n") + out("status: busy\r\n") +
        in("%!PS-Adobe-3.0 Resource-CIDFont\r\n") + out("status: waiting\r\n") +
        out("status: busy\r\n") + in("/Ryumin %%reply\r\n") + out("font stored\r\n") +
        out("status: waiting\r\n") + out("status: busy\r\n") + in("end") +
        out("End Of File Sent\r\n") + out("status: waiting\r\n") + out("status: idle\r\n");
    // The interpreter's EndJob is recorded before the last two status lines are in the file, so
    // the log is polled. The comparison after the stop then shows that ending the receiver adds
    // nothing to it.
    EXPECT_TRUE(eventually([&] { return log_text() == expected; }));
    receiver->stop();
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    EXPECT_EQ(log_text(), expected);
}

// 10000 bytes arrive as 4096 + 4096 + 1808. The empty piece of the second message leads to
// EndInput without an Execute of its own, and both messages share one StartJob because they use
// the same connection.
TEST_F(ATObjectTest, PiecesComeInReadsOf4096BytesAndAnEmptyPieceEndsTheMessage) {
    auto receiver = start();
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    EXPECT_EQ(client.download({std::string(10000, 'x')}), "");
    EXPECT_EQ(client.download({"abc", ""}), "");
    client.close();
    ASSERT_TRUE(interpreter->wait_for("EndJob"));
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                        "Execute " + std::string(4096, 'x'),
                                        "Execute " + std::string(4096, 'x'),
                                        "Execute " + std::string(1808, 'x'), "EndInput",
                                        "Execute abc", "EndInput", "EndJob"}));
    receiver->stop();
    EXPECT_TRUE(receiver->wait_until_ended(20s));
}

TEST_F(ATObjectTest, ADamagedStreamEndsTheConnectionAndTheReceiverServesOn) {
    auto receiver = start();
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {
        {"an unknown kind", std::string("\x09\0\0\0\0\0\0\0", 8)},
        {"a piece over 16 MiB", std::string("\x01\0\0\0\x01\0\0\x01", 8)},
        {"a status request with data", std::string("\x02\0\0\0\0\0\0\x01x", 9)},
    };
    // The interpreter is shared by the cases and its lines add up, so each case waits for one more
    // EndJob than the case before.
    std::ptrdiff_t connections = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CidFontClient client;
        ASSERT_TRUE(client.connect(receiver->port()));
        ASSERT_TRUE(client.send_raw(c.bytes));
        EXPECT_TRUE(client.wait_for_close());
        EXPECT_TRUE(interpreter->wait_for("EndJob", ++connections));
    }
    const std::vector<std::string> calls = interpreter->calls();
    // wait_for accepts more than the wanted number; this shows that there were exactly three jobs,
    // one for each damaged connection, each begun and ended.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndJob"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "StartJob 3 to the receiver"), 3);
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    EXPECT_EQ(client.download({"font"}), "");
    client.close();
    EXPECT_TRUE(interpreter->wait_for("EndJob", 4));
    EXPECT_EQ(interpreter->calls().back(), "EndJob");
    receiver->stop();
    EXPECT_TRUE(receiver->wait_until_ended(20s));
}

// After the failure neither EndInput nor EndJob is called, and the receiver ends without a stop
// from the test.
TEST_F(ATObjectTest, AFailedInterpreterIsCalledNoMoreAndTheReceiverEnds) {
    auto receiver = start();
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    ASSERT_TRUE(client.send_piece("%%fatal", true));
    EXPECT_TRUE(client.wait_for_close());
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    system_log.expect_error_line(
        L"CID font download: the PostScript interpreter failed: the interpreter died");
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                        "Execute %%fatal"}));
    // The pause must be lifted on this path as well, or jobs waiting to be ripped would stay
    // blocked behind a receiver that is gone.
    EXPECT_FALSE(ps_interpreter_lock().is_ripping_paused());
}

TEST_F(ATObjectTest, WithoutItsLogFolderTheReceiverServesUnlogged) {
    // The temporary stream creates and closes the file within this statement. A regular file under
    // that name keeps the receiver from making its folder there.
    std::ofstream(program / "CID Logs") << "a file where the folder would be";
    auto receiver = start();
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    EXPECT_EQ(client.download({"font %%reply"}), "font stored\n");
    client.close();
    EXPECT_TRUE(interpreter->wait_for("EndJob"));
    receiver->stop();
    EXPECT_TRUE(receiver->wait_until_ended(20s));
    // The receiver must leave the file in the way as it is, neither replacing nor removing it.
    EXPECT_TRUE(std::filesystem::is_regular_file(program / "CID Logs"));
}

// With an empty setting the usual loopback address is served and others are refused. A peer named
// in the setting is served, one missing from it is not, and the local address gets through even
// when the setting names others.
TEST_F(ATObjectTest, PeersTheSettingDoesNotNameAreRefused) {
    // Another loopback address than 127.0.0.1 stands for a remote peer.
    struct Case {
        const wchar_t* setting;
        const char* from;
        bool served;
    } const cases[] = {
        {L"", "127.0.0.1", true},
        {L"", "127.0.0.2", false},
        {L"127.0.0.3", "127.0.0.3", true},
        {L"127.0.0.3; 127.0.0.4", "127.0.0.2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.served ? " served" : " refused"));
        set_peers(c.setting);
        auto receiver = start();
        CidFontClient client;
        // Connecting succeeds for a refused peer too: the connection is accepted first and then
        // closed.
        ASSERT_TRUE(client.connect(receiver->port(), c.from));
        if (c.served) {
            EXPECT_EQ(client.download({"font"}), "");
            client.close();
            EXPECT_TRUE(interpreter->wait_for("EndJob"));
        } else {
            // Closed before anything was read; the interpreter never hears of it.
            EXPECT_TRUE(client.wait_for_close());
            client.close();
            ASSERT_TRUE(client.connect(receiver->port())); // the receiver serves on
            EXPECT_EQ(client.download({"local"}), "");
            client.close();
            EXPECT_TRUE(interpreter->wait_for("EndJob"));
            // Entries 0 and 1 are GetPageDevice and StartJob. That the first Execute is the local
            // client's shows that the refused connection left no calls before it.
            EXPECT_EQ(interpreter->calls().at(2), "Execute local");
            system_log.expect_error_line(
                std::wstring(L"CID font download: a connection from ") +
                std::wstring(c.from, c.from + std::strlen(c.from)) +
                L" was refused; the setting CIDDownloadPeers does not allow that peer.");
        }
        receiver->stop();
        EXPECT_TRUE(receiver->wait_until_ended(20s));
        // Replaced after the receiver has ended, so nothing uses the old one any more. With a
        // shared one, the wait for "EndJob" in the next case would be met by the line from this
        // case.
        interpreter =
            InterfacePtr<HvObject<FakeInterpreter>>(new HvObject<FakeInterpreter>(), false);
    }
}

// One wrong entry does not spoil the list: the valid address next to it is still served. The
// entries here are separated by a space alone.
TEST_F(ATObjectTest, AWrongPeerEntryIsReportedAndLeftOut) {
    set_peers(L"127.0.0.3 print-room");
    auto receiver = start();
    system_log.expect_error_line(
        L"CIDDownloadPeers: \"print-room\" is no address and is left out.");
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port(), "127.0.0.3"));
    EXPECT_EQ(client.download({"font"}), "");
    client.close();
    receiver->stop();
    EXPECT_TRUE(receiver->wait_until_ended(20s));
}

TEST_F(ATObjectTest, AStopWhileIdleEndsTheServerAtOnce) {
    auto receiver = start();
    // Read while the server still listens, so the connection attempt below goes to the port that
    // was really in use.
    const uint16_t port = receiver->port();
    receiver->stop();
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    CidFontClient client;
    EXPECT_FALSE(client.connect(port));
    receiver->stop(); // the dialog's second call finds nothing left
    // A receiver that has been stopped cannot be started again; a new object is needed.
    EXPECT_FALSE(receiver->start(interpreter.get()).started);
    // The interpreter is first called for a connection, so starting and stopping alone leaves no
    // trace in it.
    EXPECT_TRUE(interpreter->calls().empty());
}

TEST_F(ATObjectTest, AStopDuringATransferLetsThePieceInHandFinishWithoutBlocking) {
    auto receiver = start(); // the stop grace is the full 120 s
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    // With false the message stays open, so the receiver is in the middle of a transfer when the
    // stop comes.
    ASSERT_TRUE(client.send_piece("first ", false));
    // Answered while the receiver waits for the next piece.
    EXPECT_EQ(client.status(), "status: waiting");
    // Returns while the client is still connected: the rest is sent after it,
    // and the receiver ends the connection once it has handled that piece.
    receiver->stop();
    // New connections are refused from the stop on, although the old one is still being served.
    CidFontClient newcomer;
    EXPECT_FALSE(newcomer.connect(receiver->port()));
    ASSERT_TRUE(client.send_piece("last", true));
    EXPECT_EQ(client.read_reply(), "");
    EXPECT_TRUE(client.wait_for_close());
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    // The piece sent after the stop is executed and the job is closed in the usual order, so the
    // stop does not cut the font short.
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                        "Execute first ", "Execute last", "EndInput", "EndJob"}));
}

TEST_F(ATObjectTest, AStopWithASilentClientEndsTheConnectionAfterTheGraceTime) {
    ATObject::Options options;
    // Short enough for the test to run into it; the client below sends nothing and does not close.
    options.stop_grace = 50ms;
    auto receiver = start(options);
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    // Makes sure that the stop meets a connection whose job has begun. Without this wait it could
    // come earlier, and the expected calls would differ.
    ASSERT_TRUE(interpreter->wait_for("StartJob 3 to the receiver"));
    receiver->stop();
    EXPECT_TRUE(client.wait_for_close());
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    // No message arrived, so there is no EndInput, but the job that was begun is still ended.
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver", "EndJob"}));
}

TEST_F(ATObjectTest, TheReceiverPausesRippingAndWaitsForTheRunningJob) {
    auto receiver = start();
    // Declared outside the block because it can be joined only after running_job is gone: the
    // receiver waits for that hold and this thread waits for the receiver, so a join inside the
    // block would hang.
    std::thread next_job;
    {
        // The job being ripped holds the interpreter as the processor does.
        PSInterpreterLock::JobHold running_job(ps_interpreter_lock());
        CidFontClient client;
        ASSERT_TRUE(client.connect(receiver->port()));
        ASSERT_TRUE(client.send_piece("font", true));
        // The receiver announces its pause before it gets the interpreter. Waiting for that here
        // puts it ahead of next_job, which is started afterwards.
        ASSERT_TRUE(eventually([] { return ps_interpreter_lock().is_ripping_paused(); }));
        // The piece has been sent, yet the interpreter must stay untouched as long as the running
        // job holds it.
        EXPECT_TRUE(interpreter->calls().empty());

        // A job that comes now waits behind the receiver.
        next_job = std::thread([this] {
            PSInterpreterLock::JobHold hold(ps_interpreter_lock());
            interpreter->record("next job");
        });
        // The client closes first and running_job is released at the end of the block, so the
        // receiver then finds the whole message and the end of the connection waiting for it.
        client.close();
    }
    ASSERT_TRUE(interpreter->wait_for("next job"));
    next_job.join();
    // "next job" after EndJob shows that the receiver kept the interpreter for its whole
    // connection.
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                        "Execute font", "EndInput", "EndJob", "next job"}));
    EXPECT_FALSE(ps_interpreter_lock().is_ripping_paused());
    receiver->stop();
    EXPECT_TRUE(receiver->wait_until_ended(20s));
}

// running_job is held until the test returns, so the receiver can end only by giving up its wait.
// It does so within 20 s although the stop grace is 120 s, without having called the interpreter,
// and it takes back its pause.
TEST_F(ATObjectTest, AStopEndsTheWaitForARunningJob) {
    auto receiver = start();
    PSInterpreterLock::JobHold running_job(ps_interpreter_lock());
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    ASSERT_TRUE(eventually([] { return ps_interpreter_lock().is_ripping_paused(); }));
    receiver->stop();
    EXPECT_TRUE(client.wait_for_close());
    ASSERT_TRUE(receiver->wait_until_ended(20s));
    EXPECT_TRUE(interpreter->calls().empty());
    EXPECT_FALSE(ps_interpreter_lock().is_ripping_paused());
}

// A port some other program listens on.
class TakenPort {
public:
    // The address is zeroed, so its port is 0 and the system picks a free one at bind; getsockname
    // then tells which. Listening makes sure that a second server cannot open the same port.
    TakenPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(socket_, 1), 0);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~TakenPort() { ::close(socket_); }
    // A copy would close the same socket a second time.
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;

    // In host byte order, ready to be written to the setting.
    uint16_t port = 0;

private:
    int socket_;
};

TEST_F(ATObjectTest, AStartThatCannotServeSaysWhyAndStartsNoThread) {
    TakenPort taken;
    {
        // Overwrites the port 0 from the fixture's constructor, so the receiver has to try the
        // occupied port.
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        settings.set_value(L"CIDDownloadPort", int32_t(taken.port));
    }
    InterfacePtr<HvObject<ATObject>> receiver(new HvObject<ATObject>(), false);
    EXPECT_FALSE(receiver->start(interpreter.get()).started);
    system_log.expect_error_line(L"CID font download: the server could not be opened on port " +
                                 std::to_wstring(taken.port) + L": Address already in use");
    // Port 0 tells callers that nothing is listening.
    EXPECT_EQ(receiver->port(), 0);
    receiver->stop(); // the dialog's Done finds nothing to stop

    InterfacePtr<HvObject<ATObject>> without(new HvObject<ATObject>(), false);
    // Without an interpreter the start is refused, with an error line of its own.
    EXPECT_FALSE(without->start(nullptr).started);
    system_log.expect_error_line(
        L"CID font download: there is no PostScript interpreter to receive fonts.");
    // These receivers were not made through the fixture's start, so one reference is all there
    // should be. A second one would mean that the failed start had left a thread or a list entry
    // holding the object.
    EXPECT_EQ(receiver->reference_count(), 1);
    EXPECT_EQ(without->reference_count(), 1);
}

// A peer that connects and then sends nothing holds the interpreter only for
// the idle limit: the job waiting to be ripped runs after it.
TEST_F(ATObjectTest, ASilentPeerIsEndedAfterTheIdleLimitAndTheWaitingJobRuns) {
    ATObject::Options options;
    // Much shorter than the test's other waits, so the limit passes while the client stays
    // connected in silence.
    options.idle_limit = 200ms;
    auto receiver = start(options);
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    // The receiver must hold the interpreter before the job thread asks for it; otherwise the job
    // could run first and the order below would not hold.
    ASSERT_TRUE(interpreter->wait_for("StartJob 3 to the receiver"));
    std::thread job([this] {
        PSInterpreterLock::JobHold hold(ps_interpreter_lock());
        interpreter->record("the job rips");
    });
    EXPECT_TRUE(client.wait_for_close());
    ASSERT_TRUE(interpreter->wait_for("the job rips"));
    job.join();
    // The silent connection ends with a proper EndJob, and only then does the waiting job get the
    // interpreter.
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver", "EndJob",
                                        "the job rips"}));
    system_log.expect_error_line(
        L"CID font download: 127.0.0.1 sent nothing for 0.2 s; the connection is ended.");

    // The receiver serves the next peer as before.
    CidFontClient next;
    ASSERT_TRUE(next.connect(receiver->port()));
    EXPECT_EQ(next.download({"font %%reply"}), "font stored\n");
}

TEST_F(ATObjectTest, TheRepliesWaitingForTheClientAreBounded) {
    ATObject::Options options;
    options.reply_limit = 30; // two replies of 12 bytes fit, the third does not
    auto receiver = start(options);
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    // One piece holds four markers, so all replies are written before the receiver can send any.
    // 12 + 12 = 24 bytes stay under 30; the third would make 36 and is dropped, and the fourth
    // with it.
    EXPECT_EQ(client.download({"%%reply %%reply %%reply %%reply"}), "font stored\nfont stored\n");
    system_log.expect_error_line(
        L"CID font download: over 30 bytes of the interpreter's output wait for the "
        L"client; the rest of it is dropped.");
    // Sent replies make room again.
    EXPECT_EQ(client.download({"%%reply"}), "font stored\n");
}

// A piece the interpreter does not finish: a stop lets it go on for the
// grace time and then interrupts it; the server's exit interrupts it at once
// and waits for every thread of the receiver, whatever the grace time.
TEST_F(ATObjectTest, AStopInterruptsAPieceTheInterpreterDoesNotFinish) {
    struct Case {
        const char* name;
        // The first case runs through its 100 ms. The second has 120 s, but the test waits just 20
        // s for the end, so it passes only if end_all does not wait for the grace time.
        std::chrono::milliseconds grace;
        bool server_exit;
    } const cases[] = {
        {"the dialog's Done, after the grace time", 100ms, false},
        {"the server's exit, within the full grace time", 120s, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An interrupted interpreter stays interrupted and would no longer block in the next case.
        interpreter =
            InterfacePtr<HvObject<FakeInterpreter>>(new HvObject<FakeInterpreter>(), false);
        ATObject::Options options;
        options.stop_grace = c.grace;
        auto receiver = start(options);
        CidFontClient client;
        ASSERT_TRUE(client.connect(receiver->port()));
        ASSERT_TRUE(client.send_piece("%%busy", false));
        // Without this wait the stop could arrive before the piece, and there would be nothing to
        // interrupt.
        ASSERT_TRUE(interpreter->wait_for("Execute %%busy"));
        receiver->stop();
        if (c.server_exit)
            ATObject::end_all();
        ASSERT_TRUE(receiver->wait_until_ended(20s));
        EXPECT_TRUE(client.wait_for_close());
        // Interrupt lets Execute return, and the job is then ended. EndInput is missing because
        // the piece was sent as one with more to follow.
        EXPECT_EQ(interpreter->calls(),
                  (std::vector<std::string>{"GetPageDevice", "StartJob 3 to the receiver",
                                            "Execute %%busy", "Interrupt", "EndJob"}));
        EXPECT_FALSE(ps_interpreter_lock().is_ripping_paused());
        // Counted only here because end_all has waited for the receiver's threads. After a plain
        // stop, a thread that has reported its end may still hold a reference for a moment.
        if (c.server_exit) {
            EXPECT_EQ(receiver->reference_count(), 2) << "only the test's own references are left";
        }
    }
}

// The message is left unfinished and the stop alone would give the client 120 s for the rest.
// end_all has to cut that short and still end the interpreter's job.
TEST_F(ATObjectTest, TheServersExitEndsAConnectionAStopLeftWaitingAtOnce) {
    auto receiver = start(); // the stop grace is the full 120 s
    CidFontClient client;
    ASSERT_TRUE(client.connect(receiver->port()));
    ASSERT_TRUE(client.send_piece("first ", false));
    ASSERT_TRUE(interpreter->wait_for("Execute first "));
    receiver->stop();
    ATObject::end_all();
    // Nothing of the receiver runs any more: only the test holds it.
    EXPECT_EQ(receiver->reference_count(), 2);
    // A limit of zero asks without waiting: the receiver must have ended by the time end_all
    // returned.
    EXPECT_TRUE(receiver->wait_until_ended(0ms));
    EXPECT_TRUE(client.wait_for_close());
    EXPECT_EQ(interpreter->calls().back(), "EndJob");
}

TEST_F(ATObjectTest, AnswersItsThreeInterfacesOnly) {
    InterfacePtr<HvObject<ATObject>> receiver(new HvObject<ATObject>(), false);
    for (const char* name :
         {IHvUnknown::interface_name, IRunnable::interface_name, IHvPSTextOut::interface_name}) {
        SCOPED_TRACE(name);
        auto* face = static_cast<IHvUnknown*>(receiver->QueryInterface(name));
        ASSERT_NE(face, nullptr);
        // QueryInterface adds a reference for its caller, which has to be given back.
        face->Release();
    }
    // The receiver uses an interpreter but is not one itself, so this name must get null.
    EXPECT_EQ(receiver->QueryInterface(IHvPostScriptRIP::interface_name), nullptr);
    EXPECT_EQ(receiver->get_id(), 1u);
}

} // namespace
