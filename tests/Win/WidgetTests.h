#pragma once
// What the widget tests share: the process's one application object on the
// offscreen platform the tests' environment names, and a way to act on a
// modal box or dialog once its event loop shows it, so that a test can
// answer what the code under test asks without waiting for time to pass.

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace widget_test {

// Made on first use on the calling thread (the tests' user-interface
// thread) and kept for the process.
QApplication& application();

// The base of every widget test fixture: the application exists before the
// fixture's own widgets are made.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() { application(); }
};

// Runs action once, from inside its event loop, with the next modal window
// that opens (one other than the modal window in front now). Dropping the
// watch before then cancels it.
using ModalWatch = std::unique_ptr<QTimer>;
[[nodiscard]] ModalWatch when_modal_opens(std::function<void(QWidget* modal)> action);

// Runs action once, from inside its event loop, with the next modal window
// that is a Window.
template <class Window>
[[nodiscard]] ModalWatch when_open(std::function<void(Window&)> action) {
    auto watch = std::make_unique<QTimer>();
    QTimer* timer = watch.get();
    QObject::connect(timer, &QTimer::timeout, [timer, action = std::move(action)] {
        auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr)
            return;
        timer->stop();
        action(*window);
    });
    timer->start(0);
    return watch;
}

// Clicks the dialog's button whose text, without "&", is text; false when
// there is none.
bool click_button(QWidget* dialog, const std::wstring& text);

// Processes the events queued so far, posted ones included.
void process_events();

// The widget as drawn, and the same saved as a PNG under the test output
// folder (for a person to look at) when VARONYX_SAVE_RENDERINGS names one.
QImage render(QWidget& widget, const std::string& name);

} // namespace widget_test
