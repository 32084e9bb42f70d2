/*
 * Hosts a panel stack in a scrolling child view and ties the frame to its document. Construction
 * measures the font, enters the frame in the document and posts a message to itself; handling that
 * message leads to the first filling of the panels. Later hints go from the document through the
 * frame and the view to the stack, which calls back after a rebuild so that the view takes the new
 * size.
 */
#include "Win/views/StatusFrames.h"

#include "Win/layer/Profile.h"
#include "Win/layer/WindowMessages.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>

namespace {

// The panels' font: 12 pixels, a plain sans-serif face.
QFont panel_font() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

StatusPanelsView::StatusPanelsView(StatusPanelStack& stack, QWidget* parent)
    : QWidget(parent), stack_(stack) {
    setFont(panel_font());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    stack_.set_parent(this);
    stack_.set_rebuilt([this] {
        resize(stack_.view_width(), stack_.content_height());
        update();
    });
}

StatusPanelsView::~StatusPanelsView() {
    // The callback holds this view's address and the stack outlives the view, so both links are
    // cut here.
    stack_.set_rebuilt({});
    stack_.set_parent(nullptr);
}

void StatusPanelsView::OnInitialUpdate(int client_width) {
    const QFontMetrics metrics(font());
    // The capital-letter width of a proportional font: one and a half times its average.
    const int c = 3 * metrics.averageCharWidth() / 2;
    // A font 14 pixels high without leading still gets rows of 17.
    const int h = std::max(metrics.height() + metrics.leading(), 17);
    // The metrics go in before the resize, which reads the width and height they set: with
    // 17-pixel rows an unbuilt stack is 4 * 17 + 4 = 72 high.
    stack_.set_metrics(c, h, status_view_width(client_width, c));
    resize(stack_.view_width(), stack_.content_height());
}

void StatusPanelsView::OnDocumentHint(CHalvion6Doc& document, int hint) {
    stack_.OnDocumentHint(document, hint);
    update();
}

void StatusPanelsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::black);
    stack_.Draw(painter);
}

// ---- frames

StatusFrame::StatusFrame(CHalvion6Doc& document, const Kind& kind,
                         std::unique_ptr<StatusPanelStack> stack)
    : document_(document), kind_(kind), stack_(std::move(stack)) {
    setWindowTitle(QString::fromWCharArray(kind.title));
    setAttribute(Qt::WA_DeleteOnClose);
    scroll_ = new QScrollArea(this);
    view_ = new StatusPanelsView(*stack_);
    scroll_->setWidget(view_);
    setCentralWidget(scroll_);
    // The width is fixed; the height may grow.
    setMinimumSize(default_width, default_height);
    setMaximumWidth(default_width);
    move_to(ui::read_window_placement(
        kind.placement_prefix, ui::Rect::from_size(0, 0, default_width, default_height), false));
    view_->OnInitialUpdate(default_width);
    document_.SetWindow(kind_.window, this);
    // Posted, not called, so that the panels are filled from on_posted after this constructor has
    // returned.
    platform::post_ui_message(handle(), ui::wm_deferred_start, 0, 0);
}

StatusFrame::~StatusFrame() {
    // After DestroyWindow the document's pointer is already cleared. Clearing it again here could
    // wipe out a newer frame of the same kind, since a closed window is deleted later.
    if (!gone_) {
        save_placement_now();
        document_.SetWindow(kind_.window, nullptr);
    }
    // Left to the base class, this child would be deleted after stack_ is gone, and the view's
    // destructor still calls the stack.
    delete scroll_; // the view goes before the stack it paints
}

void StatusFrame::OnDocumentHint(int hint) {
    view_->OnDocumentHint(document_, hint);
}

// Clears the document's pointer before close(), so that no hint reaches the frame while its
// deletion is pending.
void StatusFrame::DestroyWindow() {
    save_placement_now();
    gone_ = true;
    document_.SetWindow(kind_.window, nullptr);
    close();
}

bool StatusFrame::on_close() {
    save_placement_now();
    return true;
}

void StatusFrame::on_posted(uint32_t message_id, uintptr_t, intptr_t) {
    if (message_id == ui::wm_deferred_start)
        view_->OnDocumentHint(document_, doc_hint::rows_rebuilt);
}

void StatusFrame::save_placement_now() {
    save_placement(kind_.placement_prefix);
}

// The base copies this temporary Kind; its text pointers are literals and stay valid.
CPrintStatusFrame::CPrintStatusFrame(CHalvion6Doc& document)
    : StatusFrame(document, {DocumentWindow::printer_status, L"PrintStatus", L"Printer Status"},
                  std::make_unique<PrintStatusPanels>()) {}

CRipStatusFrame::CRipStatusFrame(CHalvion6Doc& document)
    : StatusFrame(document, {DocumentWindow::rip_status, L"RIPStatus", L"RIP Status"},
                  std::make_unique<RipStatusPanels>()) {}
