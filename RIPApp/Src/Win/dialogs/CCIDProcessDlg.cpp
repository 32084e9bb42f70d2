/*
 * Runs a font receiver for as long as its dialog is open. The first show queues the start, which
 * makes the receiver, starts it with the PostScript interpreter and reports the outcome in the
 * status edit. Cancelling and destruction both end in stop_download, which may therefore run
 * twice.
 */
#include "Win/dialogs/CCIDProcessDlg.h"

#include "core/CoreObjects.h"
#include "core/contract/IHvPostScriptRIP.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCIDProcessDlg::CCIDProcessDlg(QWidget* parent, ATObject::Options options)
    : ui::Dialog(parent), done_(new QPushButton(QStringLiteral("Done"), this)),
      status_(new QPlainTextEdit(this)), options_(options) {
    setWindowTitle(QStringLiteral("CID Font Add\\Remove"));
    // Shown, not typed into.
    status_->setReadOnly(true);
    status_->setEnabled(false);
    status_->setLineWrapMode(QPlainTextEdit::NoWrap);
    status_->setMinimumSize(300, 96);
    add_control(id_status, status_);
    add_control(ui::id_cancel, done_);
    done_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(done_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(buttons);
}

CCIDProcessDlg::~CCIDProcessDlg() {
    stop_download();
}

void CCIDProcessDlg::showEvent(QShowEvent* event) {
    ui::Dialog::showEvent(event);
    // A window can be shown more than once; the receiver is started for the first time only, and
    // not once closing has begun.
    if (shown_ || closing_)
        return;
    set_status(initializing_text);
    // The port is made once the window shows, so the user sees the progress.
    QMetaObject::invokeMethod(
        this, [this] { start_download(); }, Qt::QueuedConnection);
    shown_ = true;
}

void CCIDProcessDlg::start_download() {
    // This call comes from the event queue, so the dialog may have been cancelled since it was
    // posted.
    if (closing_ || receiver_)
        return;
    set_status(creating_port_text);
    receiver_ = InterfacePtr<HvObject<ATObject>>(new HvObject<ATObject>(options_), false);
    InterfacePtr<IHvPostScriptRIP> interpreter(get_postscript_rip());
    started_ = receiver_->start(interpreter.get());
    interpreter = {};
    set_status(started_.started ? ready_text : failed_text);
}

void CCIDProcessDlg::stop_download() {
    if (!receiver_)
        return;
    // A receiver whose start failed is released without a stop. Emptying the pointer afterwards
    // makes a second call return at once.
    if (started_.started)
        receiver_->stop();
    receiver_ = {};
}

void CCIDProcessDlg::on_cancel() {
    // Set before the stop, so that a start still waiting in the queue finds it and makes no new
    // receiver.
    closing_ = true;
    stop_download();
    ui::Dialog::on_cancel();
}

void CCIDProcessDlg::set_status(const std::wstring& text) {
    controls().set_text(id_status, text);
    // Drawn now: the user-interface thread may be busy before it comes back.
    status_->repaint();
}
