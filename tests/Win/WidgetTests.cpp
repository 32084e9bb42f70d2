#include "WidgetTests.h"

#include <QAbstractButton>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

namespace widget_test {

QApplication& application() {
    static int argc = 1;
    static char name[] = "varonyx_widget_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives as long as the process
    return *app;
}

ModalWatch when_modal_opens(std::function<void(QWidget*)> action) {
    auto watch = std::make_unique<QTimer>();
    QTimer* timer = watch.get();
    QObject::connect(
        timer, &QTimer::timeout,
        [timer, action = std::move(action), in_front = QApplication::activeModalWidget()] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == in_front)
                return; // looked at again when the event loop is idle next
            timer->stop();
            action(modal);
        });
    timer->start(0);
    return watch;
}

bool click_button(QWidget* dialog, const std::wstring& text) {
    if (dialog == nullptr)
        return false;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')).toStdWString() == text) {
            button->click();
            return true;
        }
    return false;
}

void process_events() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QImage render(QWidget& widget, const std::string& name) {
    QImage image = widget.grab().toImage();
    if (const char* folder = std::getenv("VARONYX_SAVE_RENDERINGS")) {
        std::filesystem::create_directories(folder);
        image.save(
            QString::fromStdString((std::filesystem::path(folder) / (name + ".png")).string()));
    }
    return image;
}

} // namespace widget_test

// LeakSanitizer asks the program for its suppressions. Fontconfig, which Qt
// uses for the fonts of every drawn text, keeps caches it never frees; they
// are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
