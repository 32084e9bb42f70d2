/*
 * Shows a modal QMessageBox and turns the button that closed it into an Answer. Both message_box
 * overloads end in the longer one, which first offers the call to the handler set for the process;
 * with a handler in place no box is created. Otherwise the style is translated into icon, buttons,
 * default button and escape button before the box runs.
 */
#include "Win/layer/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace ui {
namespace {

// The order matters: default_button counts along this list, and the escape choice expects Cancel
// to be last.
std::vector<QMessageBox::StandardButton> buttons_of(Buttons buttons) {
    switch (buttons) {
    case Buttons::ok_cancel:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case Buttons::yes_no:
        return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::yes_no_cancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::ok:
        break;
    }
    // Also catches values without a case, so the list is never empty and buttons[0] exists.
    return {QMessageBox::Ok};
}

QMessageBox::Icon icon_of(Icon icon) {
    switch (icon) {
    case Icon::information:
        return QMessageBox::Information;
    case Icon::warning:
        return QMessageBox::Warning;
    case Icon::error:
        return QMessageBox::Critical;
    case Icon::question:
        return QMessageBox::Question;
    case Icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

Answer answer_of(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::cancel;
    case QMessageBox::Yes:
        return Answer::yes;
    case QMessageBox::No:
        return Answer::no;
    default:
        return Answer::ok;
    }
}

// A static inside the function is constructed at first use, so a handler can be set even during
// static initialisation.
BoxHandler& box_handler() {
    static BoxHandler handler;
    return handler;
}

} // namespace

// An empty handler brings the real box back.
void set_message_box_handler(BoxHandler handler) {
    box_handler() = std::move(handler);
}

Answer message_box(QWidget* owner, const std::wstring& text, const std::wstring& caption,
                   BoxStyle style) {
    return message_box(owner, text, caption, style, {});
}

Answer message_box(QWidget* owner, const std::wstring& text, const std::wstring& caption,
                   BoxStyle style, const std::function<void(QMessageBox& box)>& opened) {
    // The handler is not given opened, which is then not called.
    if (box_handler())
        return box_handler()(owner, text, caption, style);
    QMessageBox box(icon_of(style.icon),
                    caption.empty() ? QGuiApplication::applicationDisplayName()
                                    : QString::fromStdWString(caption),
                    QString::fromStdWString(text), QMessageBox::NoButton, owner);
    const std::vector<QMessageBox::StandardButton> buttons = buttons_of(style.buttons);
    for (QMessageBox::StandardButton b : buttons)
        box.addButton(b);
    // For Yes, No, Cancel a default_button of 2 picks Cancel, while 3 or -1 falls back to Yes. The
    // sign is tested first because the cast would turn -1 into a huge number.
    const size_t default_index =
        style.default_button > 0 && static_cast<size_t>(style.default_button) < buttons.size()
            ? static_cast<size_t>(style.default_button)
            : 0;
    // Default and escape button are looked up among the buttons already added, so both calls must
    // follow the loop.
    box.setDefaultButton(buttons[default_index]);
    // Closing the box: Cancel, else No, else OK.
    box.setEscapeButton(buttons.size() == 1                     ? buttons[0]
                        : buttons.back() == QMessageBox::Cancel ? QMessageBox::Cancel
                                                                : QMessageBox::No);
    // Runs last before the box shows, so the callback finds the buttons in place and can still
    // change them.
    if (opened)
        opened(box);
    box.exec();
    // If no button was recorded, the escape button answers: No for yes_no, OK for a box with OK
    // alone.
    QAbstractButton* clicked = box.clickedButton();
    return answer_of(clicked != nullptr ? box.standardButton(clicked)
                                        : box.standardButton(box.escapeButton()));
}

} // namespace ui
