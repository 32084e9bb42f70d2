// A plug-in's message box from its own thread to the user-interface thread
// and back: answered by the user, closing itself at its time-out, closed
// without a button, and left unanswered when the server shuts down.

#include "WidgetTests.h"

#include "Win/layer/WindowMessages.h"
#include "Win/layer/WindowPort.h"
#include "Win/platform/WinMessageQueueDest.h"
#include "Win/views/CPluginMessageBox.h"
#include "Win/views/PluginMessages.h"
#include "core/CoreStartUp.h"
#include "core/DisplayMessage.h"
#include "core/DisplayMessageMessage.h"
#include "core/ScopedSystemLog.h"
#include "foundation/HvObject.h"
#include "support/LogFixture.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

namespace {

using namespace std::chrono_literals;

// The queue window as far as the boxes need it: a main window whose port
// hands each request to show_plugin_message, recorded as the user interface.
class PluginMessageBoxTest : public widget_test::WidgetTest {
protected:
    PluginMessageBoxTest() : port(new ui::WindowPort(&main)), view(&main) {
        EXPECT_TRUE(test_support::open_english_catalogue());
        main.setGeometry(100, 80, 900, 600);
        port->set_message_handler([this](std::unique_ptr<Message> message) {
            if (auto* request = dynamic_cast<DisplayMessageMessage*>(message.get()))
                show_plugin_message(&main, *request);
            ++handled;
            loop.quit();
        });
        auto* dest = new HvObject<WinMessageQueueDest>();
        dest->set_target(port->handle(), ui::wm_server_message);
        record_user_interface(InterfacePtr<IMessageDest>(dest, false), std::this_thread::get_id(),
                              &view);
    }
    ~PluginMessageBoxTest() override { forget_user_interface(); }

    // Asks from a thread of its own, as a plug-in's thread does.
    std::future<int32_t> ask(std::wstring text, int32_t type, int32_t default_answer,
                             const wchar_t* prefix, int32_t timeout) {
        return std::async(std::launch::async, [=, text = std::move(text)] {
            return display_message(text, type, default_answer, prefix, timeout, 0, 0);
        });
    }
    // Runs the user-interface thread until the request has been handled.
    void handle_one() {
        const int before = handled;
        while (handled == before)
            loop.exec();
    }

    ScopedSystemLog log;
    QWidget main;
    ui::WindowPort* port;
    PluginMessageView view;
    QEventLoop loop;
    int handled = 0;
};

TEST_F(PluginMessageBoxTest, TheUsersAnswerReachesThePluginAndTheLog) {
    QStringList shown;
    QRect box_place;
    QString caption;
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box_place = box->geometry();
        for (const QPushButton* b : box->findChildren<QPushButton*>())
            if (b->isVisibleTo(box))
                shown << b->text();
        EXPECT_EQ(box->findChild<QLabel*>()->text(), QStringLiteral("Load paper\ninto tray 2."));
        widget_test::render(*box, "plugin_message_box");
        widget_test::click_button(box, L"Yes");
    });
    std::future<int32_t> answer = ask(L"Load paper\r\ninto tray 2.", 2, 3, L"Tray 2", 0);
    handle_one();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(answer.get(), 2);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    EXPECT_EQ(caption, QStringLiteral("Printer Message"));
    EXPECT_TRUE(QRect(100, 80, 900, 600).contains(box_place)) << "centred over the main window";
    // The text as an error line (its line break made blanks), then the answer.
    EXPECT_EQ(log.lines(), (std::vector<std::wstring>{L"Load paper  into tray 2.\t1",
                                                      L"Tray 2 - answered Yes\t0"}));
}

TEST_F(PluginMessageBoxTest, ABoxClosedWithoutAButtonOrAtItsTimeOutAnswersTheDefault) {
    struct Case {
        const char* name;
        int32_t type;
        std::function<void(CPluginMessageBox&)> act;
    };
    const Case cases[] = {
        {"its time-out", 2,
         [](CPluginMessageBox& box) {
             EXPECT_EQ(box.timers().interval(CPluginMessageBox::timeout_timer), 10000u);
             box.timers().fire_now(CPluginMessageBox::timeout_timer);
         }},
        {"Escape on a Yes/No box", 2,
         [](CPluginMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"the window's close on an OK box", 0, [](CPluginMessageBox& box) { box.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto watch = widget_test::when_modal_opens(
            [&](QWidget* box) { c.act(*dynamic_cast<CPluginMessageBox*>(box)); });
        std::future<int32_t> answer = ask(L"Replace the toner?", c.type, 3, nullptr, 10);
        handle_one();
        ASSERT_EQ(answer.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(answer.get(), 3);
        log.expect_error_line(L"Replace the toner?");
    }
}

// The user interface's destination, telling when a request has been posted.
class SignallingDest : public IMessageDest {
public:
    explicit SignallingDest(InterfacePtr<IMessageDest> to) : to_(std::move(to)) {}
    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, interface_name) ? this : nullptr;
    }
    void put(Message* message) override {
        to_->put(message);
        posted.set_value();
    }
    void put_flush(Message* message) override { put(message); }
    std::promise<void> posted;

protected:
    ~SignallingDest() = default;

private:
    InterfacePtr<IMessageDest> to_;
};

TEST_F(PluginMessageBoxTest, ABoxNobodyAnswersBeforeTheShutDownGivesThePluginItsDefault) {
    auto* dest = new HvObject<WinMessageQueueDest>();
    dest->set_target(port->handle(), ui::wm_server_message);
    InterfacePtr<HvObject<SignallingDest>> signalling(
        new HvObject<SignallingDest>(InterfacePtr<IMessageDest>(dest, false)), false);
    std::future<void> posted = signalling->posted.get_future();
    record_user_interface(InterfacePtr<IMessageDest>(signalling.get()), std::this_thread::get_id(),
                          &view);

    // The request is posted while the user-interface thread is busy taking
    // the server down, so its box cannot be shown in time.
    std::future<int32_t> answer = ask(L"Cancel the job?", 3, 1, nullptr, 0);
    ASSERT_EQ(posted.wait_for(10s), std::future_status::ready);
    core_shut_down();
    ASSERT_EQ(answer.wait_for(10s), std::future_status::ready)
        << "the plug-in's thread is not held up";
    EXPECT_EQ(answer.get(), 1);

    // The request arrives after all: answered already, it shows no box.
    bool box_opened = false;
    auto watch = widget_test::when_modal_opens([&](QWidget* box) {
        box_opened = box != nullptr;
        if (box)
            box->close();
    });
    handle_one();
    EXPECT_FALSE(box_opened);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
