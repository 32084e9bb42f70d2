/*
 * Shows a text and caption, both converted from UTF-8, in a box over the program's active window;
 * activeWindow() is null while there is none.
 */
#include "WindowMessageBoxes.h"

#include "Win/layer/MessageBox.h"
#include "platform/Unicode.h"

#include <QApplication>

namespace mendrel {

void WindowMessageBoxes::show(const std::string& text, const std::string& caption) {
    ui::message_box(QApplication::activeWindow(), platform::from_utf8(text),
                    platform::from_utf8(caption), {ui::Buttons::ok, ui::Icon::none, 0});
}

} // namespace mendrel
