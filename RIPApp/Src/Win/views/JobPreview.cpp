/*
 * Shows a job's preview with a button below it, and steps through the pages by keyboard. Keys
 * pressed in the preview come to the page through an event filter, and page_ carries the current
 * number to the previewer.
 */
#include "Win/views/JobPreview.h"

#include "Win/views/WinPreviewWnd.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

JobPreviewPage::JobPreviewPage(const Job& job, const JobSettings* settings, QWidget* parent)
    : QWidget(parent), preview_(new WinPreviewWnd(false, this)),
      previewer_button_(new QPushButton(QStringLiteral("Open &Previewer ..."), this)) {
    preview_->Create(ui::Rect::from_size(0, 0, preview_width, preview_height));
    preview_->setMinimumSize(preview_width, preview_height);
    preview_->setFocusPolicy(Qt::StrongFocus);
    preview_->SetJob(&job, settings);
    preview_->Refresh();
    preview_->installEventFilter(this);

    // The file list is read after Refresh, and the button's state is set only this once.
    previewer_button_->setEnabled(!preview_->preview_files().empty());
    connect(previewer_button_, &QPushButton::clicked, this, [this] { open_previewer(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addWidget(previewer_button_, 0, Qt::AlignRight);
}

// Numbers outside 1 to the file count change nothing, so Page Down on the last page stays there.
// Without preview files every number is refused and page_ remains 1.
void JobPreviewPage::show_page(int n) {
    if (n < 1 || n > int(preview_->preview_files().size()))
        return;
    page_ = n;
    preview_->ShowPage(n);
}

void JobPreviewPage::open_previewer() {
    preview_->OpenPreviewer(page_);
}

// Returning true keeps a handled key from the preview; other keys and events go on to it.
bool JobPreviewPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != preview_ || event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_PageDown:
        show_page(page_ + 1);
        return true;
    case Qt::Key_PageUp:
        show_page(page_ - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        open_previewer();
        return true;
    default:
        return false;
    }
}
