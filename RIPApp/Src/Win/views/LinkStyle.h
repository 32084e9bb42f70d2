#pragma once
// What the link controls decide without a window: the hyperlink's style
// flags and the colour each control's text takes in each state.

#include <QColor>

namespace link_style {

inline constexpr int underline = 0x01;
inline constexpr int hover_colour = 0x02;
inline constexpr int size_to_text = 0x04;
inline constexpr int follow_on_press = 0x08; // else on release
inline constexpr int take_focus = 0x10;
inline constexpr int no_hand_cursor = 0x20;
inline constexpr int no_focus_colour = 0x40;
inline constexpr int defaults = underline | size_to_text | take_focus;

// flags without remove, with add; false, and flags unchanged, when a flag is
// both removed and added.
bool change(int& flags, int remove, int add);

inline const QColor link_colour(0, 0, 255);
inline const QColor visited_colour(128, 0, 128);
inline const QColor focus_colour(0, 128, 128);
inline const QColor hovering_colour(255, 0, 0);

QColor hyperlink_colour(int flags, bool hovering, bool focused, bool visited);

inline const QColor summary_normal(0, 0, 192);
inline const QColor summary_hover(192, 0, 0);
inline const QColor summary_visited(128, 0, 128);
inline const QColor summary_highlighted(232, 142, 0);

// A summary label's colour: a disabled one never shows hover or visited.
QColor summary_colour(bool is_link, bool enabled, bool hovering, bool highlighted, bool visited);

} // namespace link_style
