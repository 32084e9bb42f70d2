#pragma once
// The program's message boxes: a text, a caption, one of four button sets, an
// icon and the button that is the default, run modally over an owner window.
// The answers are those of the buttons; closing the box without one answers
// as Cancel where there is one, else No, else OK.
//
// User-interface thread only.

#include <functional>
#include <string>

class QMessageBox;
class QWidget;

namespace ui {

enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class Icon { none, information, warning, error, question };
enum class Answer { ok = 1, cancel = 2, yes = 6, no = 7 };

struct BoxStyle {
    Buttons buttons = Buttons::ok;
    Icon icon = Icon::none;
    // The position of the default button in its set: Yes/No with 1 makes No
    // the default.
    int default_button = 0;
};

// An empty caption is the application's name.
Answer message_box(QWidget* owner, const std::wstring& text, const std::wstring& caption,
                   BoxStyle style);
// The same; opened gets the box before it runs, for a caller that changes
// or closes it while it is open (a timer of its own).
Answer message_box(QWidget* owner, const std::wstring& text, const std::wstring& caption,
                   BoxStyle style, const std::function<void(QMessageBox& box)>& opened);

// What answers the program's message boxes in place of showing them: a test
// that plays the user, reading each box's text. An empty handler (the
// default) shows them. User-interface thread only, like the boxes.
using BoxHandler = std::function<Answer(QWidget* owner, const std::wstring& text,
                                        const std::wstring& caption, BoxStyle style)>;
void set_message_box_handler(BoxHandler handler);

// The question the program asks before doing something that cannot be
// undone: Yes and No with No the default.
inline Answer ask_yes_no(QWidget* owner, const std::wstring& text, const std::wstring& caption) {
    return message_box(owner, text, caption, {Buttons::yes_no, Icon::warning, 1});
}

} // namespace ui
