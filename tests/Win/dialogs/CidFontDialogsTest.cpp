// The CID-font dialogs over the real receiver: the list of installed fonts,
// a download by the test's client while the dialog is open, a port that
// cannot be opened, and Done while a client is still sending.

#include "WidgetTests.h"

#include "Win/dialogs/CCIDProcessDlg.h"
#include "Win/dialogs/CDownloadCIDFontDlg.h"
#include "Win/layer/ListBox.h"
#include "core/CoreObjects_private.h"
#include "core/ScopedSystemLog.h"
#include "core/WinPrefImp.h"
#include "foundation/CKey.h"
#include "foundation/HvObject.h"
#include "support/CidFontClient.h"
#include "support/LogFixture.h"
#include "support/ProgramFolder.h"
#include "support/TempFolder.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::CidFontClient;

// Stores the font a piece "%%font NAME" names in the CID font folder, as a
// font installer's PostScript makes the interpreter do.
class FontStoringInterpreter : public IHvPostScriptRIP {
public:
    // The folder is the one the dialog lists, so a font "executed" here shows up there as a file.
    explicit FontStoringInterpreter(fs::path folder) : folder_(std::move(folder)) {}

    // Answers for the base interface and for the interpreter's own, and gives null for other
    // names. The cast comes before the conversion to void* because the caller gets a bare address
    // and must find the interface's part of the object there.
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPostScriptRIP::interface_name))
            return static_cast<IHvPostScriptRIP*>(this);
        return nullptr;
    }
    bool Initialize(int32_t, IHvPSMemory*, IHvPSPrinterList*, IHvPSTextOut*,
                    IHvPSCommand*) override {
        return true;
    }
    IHvPSPageDevice* GetPageDevice() override { return nullptr; }
    bool StartJob(IHvUnknown*, int32_t, IHvUnknown*, IHvUnknown*, IHvPSColor*,
                  IHvUnknown*) override {
        record("StartJob");
        return true;
    }
    // The piece is built from the given length, so the text need not end in a zero. The prefix
    // "%%font " has 7 characters, so "%%font Part" stores a file named Part. Other pieces are
    // recorded and otherwise accepted without effect.
    bool Execute(const char* text, int32_t length) override {
        const std::string piece(text, static_cast<size_t>(length));
        record("Execute " + piece);
        if (piece.starts_with("%%font ")) {
            // The folder may not exist before the first font arrives, and the stream would not
            // create it.
            fs::create_directories(folder_);
            std::ofstream(folder_ / piece.substr(7)) << "%!PS-Adobe-3.0 Resource-CIDFont\n";
        }
        return true;
    }
    void EndInput() override {}
    // Recorded although no test expects it: an interrupted job would show up in the list of calls
    // and fail the comparison.
    void Interrupt() override { record("Interrupt"); }
    bool EndJob() override {
        record("EndJob");
        return true;
    }
    void Shutdown() override {}

    // Returns a copy made under the lock, so a test can look at the calls while a receiver may
    // still be adding to them.
    std::vector<std::string> calls() {
        std::lock_guard guard(lock_);
        return calls_;
    }

private:
    void record(const std::string& call) {
        std::lock_guard guard(lock_);
        calls_.push_back(call);
    }

    fs::path folder_;
    std::mutex lock_;
    std::vector<std::string> calls_;
};

class CidFontDialogsTest : public widget_test::WidgetTest {
protected:
    // Port 0 lets the system choose a free port, so runs do not collide; the tests ask the
    // receiver for the number it got. Port and interpreter are both set before a dialog is opened.
    CidFontDialogsTest() {
        set_port(0);
        core_state().interpreter = interpreter.get();
    }
    ~CidFontDialogsTest() override {
        // Receivers are ended first because one still running could call the interpreter, which is
        // taken away on the next line and released with the fixture's members.
        ATObject::end_all();
        core_state().interpreter = nullptr;
    }

    // Written to the settings key, where the download finds its port, so a test that needs another
    // port must call this before it opens the dialog.
    static void set_port(int32_t port) {
        CKey settings;
        settings.open(platform::HKEY_LOCAL_MACHINE, WinPrefImp::settings_key);
        settings.set_value(L"CIDDownloadPort", port);
    }
    std::wstring status(CCIDProcessDlg& dialog) {
        return dialog.controls().get_text(CCIDProcessDlg::id_status);
    }
    // A status text as the edit shows it: its line ends are the edit's own.
    static std::wstring shown(const std::wstring& text) {
        std::wstring lines = text;
        std::erase(lines, L'\r');
        return lines;
    }
    // The download dialog once its port is made (or could not be).
    void wait_until_started(CCIDProcessDlg& dialog) {
        for (int i = 0; i < 1000 && status(dialog) != shown(CCIDProcessDlg::ready_text) &&
                        status(dialog) != shown(CCIDProcessDlg::failed_text);
             ++i)
            widget_test::process_events();
    }
    // Closes the dialog when the action leaves early, so a failure does not
    // leave its event loop running.
    struct Closer {
        QWidget& dialog;
        // An assertion that fails inside the action returns from the action alone, and this
        // destructor then runs. When the action has already closed the dialog, it does nothing.
        ~Closer() {
            if (dialog.isVisible())
                dialog.close();
        }
    };
    // Keeps the order of the list box, so a comparison checks the sorting as well as the names.
    static std::vector<std::wstring> listed(CDownloadCIDFontDlg& dialog) {
        std::vector<std::wstring> names;
        for (int i = 0; i < dialog.font_list().get_count(); ++i)
            names.push_back(dialog.font_list().get_text(i));
        return names;
    }

    test_support::ScopedUtc utc;
    test_support::ScopedRegistry registry;
    test_support::ScopedProgramFolder program;
    ScopedSystemLog system_log;
    // Members are built in the order they are declared: the program folder first, then this path
    // inside it, then the interpreter that stores into the path.
    const fs::path fonts = program / "psfs" / "resource" / "CIDFont";
    InterfacePtr<HvObject<FontStoringInterpreter>> interpreter{
        new HvObject<FontStoringInterpreter>(fonts), false};
};

TEST_F(CidFontDialogsTest, TheListHoldsTheFontFilesSortedWithTheFirstSelected) {
    // An empty file name makes the folder and no file, and a name ending in a slash makes a
    // subfolder. The expected order ignores case: by character codes "Ryumin-Light" (R is 82)
    // would come before "gothic.cid" (g is 103).
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::wstring> listed;
    } const cases[] = {
        {"no folder", {}, {}},
        {"an empty folder", {""}, {}},
        {"fonts, a hidden file and a folder",
         {"Ryumin-Light", "gothic.cid", ".DS_Store", "Sub/"},
         {L"gothic.cid", L"Ryumin-Light"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for each case and created again just when the case names something, so the first
        // case really runs without a folder.
        fs::remove_all(fonts);
        for (const std::string& file : c.files) {
            fs::create_directories(fonts);
            if (file.ends_with('/'))
                fs::create_directories(fonts / file);
            else if (!file.empty())
                std::ofstream(fonts / file) << "font";
        }
        CDownloadCIDFontDlg dialog(nullptr);
        // Replaces the real download, so this test opens no port.
        dialog.run_download = [](QWidget*) {};
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            EXPECT_EQ(listed(dialog), c.listed);
            EXPECT_EQ(dialog.font_list().get_cur_sel(), c.listed.empty() ? -1 : 0);
            widget_test::render(dialog, "cid_font_list");
            qobject_cast<QPushButton*>(dialog.controls().control(CDownloadCIDFontDlg::id_close))
                ->click();
        });
        // The Close button ends the dialog with OK, whereas the close box in the next test gives
        // Cancel.
        EXPECT_EQ(dialog.do_modal(), ui::id_ok);
    }
}

// Start opens the port while the dialog shows; the client's font reaches the
// interpreter and is listed once Done closed the download.
TEST_F(CidFontDialogsTest, AFontSentWhileTheDialogIsOpenIsListedAfterDone) {
    // The comma expression creates the folder before the stream opens the file, and the temporary
    // stream closes it at the end of the statement.
    std::ofstream((fs::create_directories(fonts), fonts / "Old-Font")) << "font";
    CDownloadCIDFontDlg dialog(nullptr);
    std::vector<std::wstring> listed_during;
    // The download dialog runs inside this replacement, so the test can reach its controls and its
    // receiver while the list dialog waits underneath.
    dialog.run_download = [&](QWidget* owner) {
        CCIDProcessDlg download(owner);
        auto watch = widget_test::when_modal_opens([&](QWidget*) {
            Closer closer{download};
            wait_until_started(download);
            ASSERT_EQ(status(download), shown(CCIDProcessDlg::ready_text));
            widget_test::render(download, "cid_download_ready");
            ASSERT_NE(download.receiver(), nullptr);
            CidFontClient client;
            ASSERT_TRUE(client.connect(download.receiver()->port()));
            EXPECT_EQ(client.download({"%%font Ryumin-Light"}), "");
            client.close();
            // The interpreter has already stored the new font, but the list is not refreshed while
            // the download is open. The names are kept for the check after Done.
            listed_during = listed(dialog);
            qobject_cast<QPushButton*>(download.controls().control(ui::id_cancel))->click();
        });
        EXPECT_EQ(download.do_modal(), ui::id_cancel);
        EXPECT_EQ(download.receiver(), nullptr);
    };
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        // The click returns once the nested download dialog has closed, so the two checks after it
        // see the lists from during and after the download.
        qobject_cast<QPushButton*>(dialog.controls().control(CDownloadCIDFontDlg::id_start))
            ->click();
        EXPECT_EQ(listed_during, std::vector<std::wstring>{L"Old-Font"});
        EXPECT_EQ(listed(dialog), (std::vector<std::wstring>{L"Old-Font", L"Ryumin-Light"}));
        dialog.close(); // the close box, as Escape
    });
    EXPECT_EQ(dialog.do_modal(), ui::id_cancel);
    // Ends the receiver before the calls are compared; otherwise EndJob might not be recorded yet.
    ATObject::end_all();
    EXPECT_EQ(interpreter->calls(),
              (std::vector<std::string>{"StartJob", "Execute %%font Ryumin-Light", "EndJob"}));
}

TEST_F(CidFontDialogsTest, APortThatCannotBeOpenedIsReportedInsteadOfTheReadyText) {
    // Another socket takes a port first. It binds with port 0, so the system picks a free one, and
    // getsockname tells which; listening on it makes the receiver's own attempt fail.
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
    // The address holds the port in network byte order, while the setting and the message take the
    // plain number.
    const uint16_t port = ntohs(address.sin_port);
    set_port(port);

    CCIDProcessDlg download(nullptr);
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        Closer closer{download};
        wait_until_started(download);
        EXPECT_EQ(status(download), shown(CCIDProcessDlg::failed_text));
        EXPECT_FALSE(download.is_ready());
        EXPECT_FALSE(download.controls().is_enabled(CCIDProcessDlg::id_status))
            << "not for typing into";
        widget_test::render(download, "cid_download_failed");
        download.close(); // the close box
    });
    EXPECT_EQ(download.do_modal(), ui::id_cancel);
    ::close(taken);
    // The line names the configured port and gives the system's reason for the failed bind.
    system_log.expect_error_line(L"CID font download: the server could not be opened on port " +
                                 std::to_wstring(port) + L": Address already in use");
    // Without a port no client can connect, so not even a job is started.
    EXPECT_TRUE(interpreter->calls().empty());
}

// Done while the client is in the middle of a font closes the dialog at
// once; the client may finish the piece it sends, and then the connection
// ends and the receiver is let go.
TEST_F(CidFontDialogsTest, DoneDuringATransferClosesAtOnceAndTheReceiverEndsAfterThePiece) {
    CCIDProcessDlg download(nullptr);
    // The client and the receiver pointer are declared outside the action because the connection
    // has to go on after the dialog has closed.
    CidFontClient client;
    InterfacePtr<HvObject<ATObject>> receiver;
    auto watch = widget_test::when_modal_opens([&](QWidget*) {
        Closer closer{download};
        wait_until_started(download);
        ASSERT_EQ(status(download), shown(CCIDProcessDlg::ready_text));
        // The test holds the receiver itself, since the dialog gives up its own pointer when it
        // closes and the receiver must still be waited for afterwards.
        receiver = InterfacePtr<HvObject<ATObject>>(download.receiver());
        ASSERT_TRUE(client.connect(receiver->port()));
        // The false says that more pieces follow, so the font is unfinished when Done is pressed.
        ASSERT_TRUE(client.send_piece("%%font Part", false));
        // Answered once the receiver waits for the next piece.
        EXPECT_EQ(client.status(), "status: waiting");
        qobject_cast<QPushButton*>(download.controls().control(ui::id_cancel))->click();
    });
    EXPECT_EQ(download.do_modal(), ui::id_cancel);
    // An assertion that fails in the action does not end the test, so this stops it before the
    // pointer is used.
    ASSERT_TRUE(receiver);
    EXPECT_EQ(download.receiver(), nullptr);
    // Sent as the last piece after the dialog has gone; it is still executed and answered before
    // the connection ends.
    ASSERT_TRUE(client.send_piece("%%font Whole", true));
    EXPECT_EQ(client.read_reply(), "");
    EXPECT_TRUE(client.wait_for_close());
    EXPECT_TRUE(receiver->wait_until_ended(20s));
    EXPECT_TRUE(fs::exists(fonts / "Whole"));
    // Both pieces belong to one job that ends normally, with no Interrupt among the calls.
    EXPECT_EQ(interpreter->calls(), (std::vector<std::string>{"StartJob", "Execute %%font Part",
                                                              "Execute %%font Whole", "EndJob"}));
}

} // namespace
