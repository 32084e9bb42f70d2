#include "Win/views/JobPreview.h"

#include "Win/views/WinPreviewWnd.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

constexpr int default_width = 480;
constexpr int default_height = 360;

// The window's keys: it lives as the window's child and goes with it.
class PreviewKeys : public QObject {
public:
    explicit PreviewKeys(WinPreviewWnd* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ || event->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown:
            show(page_ + 1);
            return true;
        case Qt::Key_PageUp:
            show(page_ - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            window_->OpenPreviewer(page_);
            return true;
        default:
            return false;
        }
    }

private:
    // The page asked for stays when its preview cannot be read.
    void show(int page) {
        if (page < 1 || page > int(window_->preview_files().size()))
            return;
        page_ = page;
        window_->ShowPage(page);
    }

    WinPreviewWnd* window_;
    int page_ = 1;
};

} // namespace

WinPreviewWnd* open_job_preview(QWidget* owner, const Job& job) {
    auto* window = new WinPreviewWnd(true, owner);
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(QString::fromStdWString(job.get_display_name(true)));
    window->setFocusPolicy(Qt::StrongFocus);
    window->Create(ui::Rect::from_size(0, 0, default_width, default_height));
    window->SetJob(&job, nullptr);
    window->Refresh();
    new PreviewKeys(window);
    window->show();
    return window;
}
