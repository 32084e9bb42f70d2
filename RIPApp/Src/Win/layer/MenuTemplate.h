#pragma once
// Menus as data: a menu bar or a context menu is a list of items, each a
// command, a separator or a popup with items of its own. The windows find
// popups by their position and items by their command id, as the menu tables
// of the windows give them; run-time items take their ids from a range.

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

struct MenuItem {
    uint32_t id = 0;   // the command; 0 for separators and popups
    std::wstring text; // "&" marks the key letter; "\t" leads the shortcut text
    std::vector<MenuItem> popup;

    bool is_separator() const { return text.empty() && popup.empty(); }
    bool is_popup() const { return !popup.empty(); }
};

using MenuTemplate = std::vector<MenuItem>;

inline MenuItem command(uint32_t id, std::wstring text) {
    return {id, std::move(text), {}};
}
inline MenuItem separator() {
    return {};
}
inline MenuItem popup(std::wstring text, std::vector<MenuItem> items) {
    return {0, std::move(text), std::move(items)};
}

// The ids of a popup whose items are made at run time: an item's id is the
// range's first id plus its position in the popup (a separator takes a
// position and an id too).
class MenuIdRange {
public:
    constexpr MenuIdRange(uint32_t first, uint32_t count) : first_(first), count_(count) {}

    constexpr uint32_t first() const { return first_; }
    constexpr uint32_t count() const { return count_; }
    constexpr bool contains(uint32_t id) const { return id >= first_ && id - first_ < count_; }
    // Whether position has an id of the range.
    constexpr bool has_position(int position) const {
        return position >= 0 && static_cast<uint32_t>(position) < count_;
    }
    // Only for a position has_position accepts.
    constexpr uint32_t id_at(int position) const {
        return first_ + static_cast<uint32_t>(position);
    }
    // The position of id, which may lie below the range (negative) or above it.
    constexpr int64_t offset_of(uint32_t id) const {
        return static_cast<int64_t>(id) - static_cast<int64_t>(first_);
    }

private:
    uint32_t first_;
    uint32_t count_;
};

} // namespace ui
