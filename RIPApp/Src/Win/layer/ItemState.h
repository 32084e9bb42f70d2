#pragma once
// The state word of a list item, in the bit layout the list windows share:
// the selection and focus bits, a drop-target highlight, an overlay image
// number (1 to 15) in bits 8 to 11 and a state image number (1 to 15) in bits
// 12 to 15; 0 in either field means none.

#include <cstdint>

namespace ui::item_state {

inline constexpr uint32_t focused = 0x0001;
inline constexpr uint32_t selected = 0x0002;
inline constexpr uint32_t drop_highlighted = 0x0008;
inline constexpr uint32_t overlay_mask = 0x0F00;
inline constexpr uint32_t state_image_mask = 0xF000;
inline constexpr uint32_t all = 0xFFFF;

constexpr uint32_t overlay_of(uint32_t state) {
    return (state & overlay_mask) >> 8;
}
constexpr uint32_t state_image_of(uint32_t state) {
    return (state & state_image_mask) >> 12;
}
constexpr uint32_t overlay(uint32_t number) {
    return (number << 8) & overlay_mask;
}
constexpr uint32_t state_image(uint32_t number) {
    return (number << 12) & state_image_mask;
}

} // namespace ui::item_state
