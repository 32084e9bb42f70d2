/*
 * Computes a message box's rectangles from font metrics and the main window's place. The box's
 * size is settled first; the text height follows from it, and the button row from the text height,
 * so a change to one carries on to the next.
 */
#include "Win/views/PluginBoxLayout.h"

#include <algorithm>

PluginBoxLayout layout_plugin_box(const PluginBoxMetrics& m, int type) {
    const int L = m.line_height;
    const int C = m.char_width;
    const int k = m.variable_pitch ? 3 : 2;
    const int W = m.main_window.width();
    const int H = m.main_window.height();
    const int w = std::min(std::max(m.text_width, 30 * C) + 10 * ((k * C) / 2), W - 100);
    const int h = std::min(std::max(m.text_height, 3 * L) + 5 * L, H - 100);

    PluginBoxLayout out;
    out.window = ui::Rect::from_size(m.main_window.left + (W - w) / 2,
                                     m.main_window.top + (H - h) / 2, w, h);
    // With L = 16 and a 48 pixel text, h is 128: the text gets 56, the buttons run from 72 to 96,
    // and two line heights stay below them.
    const int text_height = static_cast<int>(h - 4.5 * L);
    out.text = ui::Rect::from_size(C, L / 2, w - 3 * C + 2, text_height);

    const int button_width = 9 * C;
    const int button_height = static_cast<int>(1.5 * L);
    const int row = text_height + L;
    auto button = [&](int x) { return ui::Rect::from_size(x, row, button_width, button_height); };
    switch (type) {
    case 1:
        // The pair leaves one character between its buttons: with w = 310 and C = 7, the left
        // spans 88 to 151 and the right starts at 158.
        out.ok = button((w - C) / 2 - 9 * C);
        out.cancel = button((C + w) / 2);
        break;
    case 2:
        out.yes = button((w - C) / 2 - 9 * C);
        out.no = button((C + w) / 2);
        break;
    case 3:
        out.yes = button((w - 27 * C) / 2 - C);
        out.no = button((w - 9 * C) / 2);
        out.cancel = button(C + (w + 9 * C) / 2);
        break;
    default:
        out.ok = button((w - 9 * C) / 2);
        break;
    }
    return out;
}
