#pragma once
// CSplashWnd: the picture shown over the queue window while the program
// starts. ShowSplashScreen makes the one splash of the process (when the
// program was started to show one), then holds the user-interface thread
// for a moment so that it is seen; it goes after two seconds, or at the
// first key or mouse button pressed anywhere in the program, which it takes.
// The window deletes itself once it has gone.
//
// User-interface thread only.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>

class CSplashWnd final : public QWidget {
public:
    static constexpr std::chrono::milliseconds shown_for{2000};
    static constexpr std::chrono::milliseconds default_start_wait{3000};

    // The program's command line decides; off until then.
    static void EnableSplashScreen(bool enable);
    static bool is_enabled();
    // Nothing while disabled or while a splash is up.
    static void ShowSplashScreen(QWidget* parent);
    // A key or button press while the splash is up hides it and is taken
    // (true); anything else is passed on.
    static bool PreTranslateAppMessage(const QEvent& event);
    static void HideSplashScreen();
    // The splash that is up, or null.
    static CSplashWnd* current();
    // How long ShowSplashScreen holds the thread; tests shorten it.
    static void set_start_wait(std::chrono::milliseconds wait);
    // How long a splash made from now on stays up unless a key takes it
    // away; tests lengthen it, so that only the key does.
    static void set_shown_for(std::chrono::milliseconds shown);

    // The picture: the program's name over the about box's sky.
    static QImage splash_picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;

    QImage picture_;
    QTimer hide_timer_;
};
