/*
 * Link styling rules as plain functions: one edits a set of style flags, the other two pick a text
 * colour by testing states in order of priority, the first match winning.
 */
#include "Win/views/LinkStyle.h"

namespace link_style {

bool change(int& flags, int remove, int add) {
    if ((remove & add) != 0)
        return false;
    flags = (flags & ~remove) | add;
    return true;
}

QColor hyperlink_colour(int flags, bool hovering, bool focused, bool visited) {
    if (hovering && (flags & hover_colour))
        return hovering_colour;
    // Focus colouring applies unless its flag switches it off, whereas hover colouring above has
    // to be switched on.
    if (!(flags & no_focus_colour) && focused)
        return focus_colour;
    return visited ? visited_colour : link_colour;
}

QColor summary_colour(bool is_link, bool enabled, bool hovering, bool highlighted, bool visited) {
    if (is_link && enabled && hovering)
        return summary_hover;
    if (highlighted)
        return summary_highlighted;
    if (is_link && enabled && visited)
        return summary_visited;
    return summary_normal;
}

} // namespace link_style
