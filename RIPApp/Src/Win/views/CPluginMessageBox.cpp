/*
 * Shows a plug-in's message and turns whichever way the box closes into one answer. The
 * constructor copies what it needs from the request, on_init_dialog measures the text, applies the
 * computed layout and starts the time-out, and buttons, timer and cancelling all end in
 * close_with. The caller reads the result from answer(), not from the dialog's own return value.
 */
#include "Win/views/CPluginMessageBox.h"

#include "core/DisplayMessageMessage.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// The box's text has CR LF line ends, as the plug-ins write them.
QString display_text(const std::wstring& text) {
    QString shown = QString::fromStdWString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// A button the layout gives no rectangle is hidden; that is how the four button sets come from the
// same four buttons.
void place(QWidget* control, const std::optional<ui::Rect>& where) {
    control->setVisible(where.has_value());
    if (where)
        control->setGeometry(where->left, where->top, where->width(), where->height());
}

} // namespace

CPluginMessageBox::CPluginMessageBox(QWidget* owner, const DisplayMessageMessage& request,
                                     const wchar_t* caption)
    : ui::Dialog(owner), text_(request.get_text()), type_(request.get_type()),
      default_answer_(request.get_default_answer()),
      timeout_seconds_(request.get_timeout_seconds()), answer_(request.get_default_answer()),
      label_(new QLabel(this)), ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)),
      yes_(new QPushButton(QStringLiteral("&Yes"), this)),
      no_(new QPushButton(QStringLiteral("&No"), this)) {
    setWindowTitle(QString::fromStdWString(caption != nullptr ? caption : default_caption));
    label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text keeps characters such as "<" in a message from being taken as markup.
    label_->setTextFormat(Qt::PlainText);
    add_control(id_text, label_);
    add_control(ui::id_ok, ok_);
    add_control(ui::id_cancel, cancel_);
    add_control(id_yes, yes_);
    add_control(id_no, no_);
}

PluginBoxMetrics CPluginMessageBox::measure() const {
    const QFontMetrics metrics(font());
    // Measures the same converted text that the label shows, line breaks included, so the box fits
    // what is displayed.
    const QSize extent = metrics.size(0, display_text(text_));
    PluginBoxMetrics m;
    // The box is placed against the owner's top-level window, else the active window; when there
    // is neither, the primary screen's free area stands in for it.
    const QWidget* main =
        parentWidget() != nullptr ? parentWidget()->window() : QApplication::activeWindow();
    const QRect frame = main != nullptr ? main->frameGeometry()
                                        : QApplication::primaryScreen()->availableGeometry();
    m.main_window = ui::Rect::from_size(frame.x(), frame.y(), frame.width(), frame.height());
    m.line_height = metrics.height() + metrics.leading();
    m.char_width = metrics.averageCharWidth();
    m.variable_pitch = !QFontInfo(font()).fixedPitch();
    m.text_width = extent.width();
    m.text_height = extent.height();
    return m;
}

void CPluginMessageBox::on_init_dialog() {
    const PluginBoxLayout layout = layout_plugin_box(measure(), type_);
    // The layout depends on the font and the main window's position, so it is worked out when the
    // box opens rather than in the constructor.
    setFixedSize(layout.window.width(), layout.window.height());
    move(layout.window.left, layout.window.top);
    controls().move(id_text, layout.text);
    place(ok_, layout.ok);
    place(cancel_, layout.cancel);
    place(yes_, layout.yes);
    place(no_, layout.no);
    label_->setText(display_text(text_));
    // Zero or a negative time-out starts no timer, and the box waits for the user. The timer takes
    // milliseconds: 30 seconds become 30000.
    if (timeout_seconds_ > 0)
        timers().set_timer(timeout_timer, static_cast<uint32_t>(timeout_seconds_) * 1000u);
}

void CPluginMessageBox::on_command(int id) {
    switch (id) {
    case ui::id_ok:
        close_with(0);
        break;
    case ui::id_cancel:
        close_with(1);
        break;
    case id_yes:
        close_with(2);
        break;
    case id_no:
        close_with(3);
        break;
    default:
        break;
    }
}

void CPluginMessageBox::on_timer(uint32_t id) {
    if (id == timeout_timer)
        close_with(default_answer_);
}

void CPluginMessageBox::close_with(int32_t answer) {
    // The timer is stopped before the answer is stored, so that a later tick cannot replace the
    // user's choice with the default.
    timers().kill_timer(timeout_timer);
    answer_ = answer;
    // The same id ends the dialog for every answer, Yes and OK included; the real one is in
    // answer_.
    end_dialog(ui::id_cancel);
}
