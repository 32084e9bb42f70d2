/*
 * Keeps a spot colour's names, display colour and Lab entries consistent through construction,
 * copying and reset. Copies carry the measured data but leave the tint table behind, as it can be
 * rebuilt from the entries. The Lab conversions and the table itself are handled in the arithmetic
 * part of the class.
 */
#include "colour/CustomColor.h"

#include <algorithm>

CustomColor::CustomColor() {
    Reset();
}

CustomColor::CustomColor(const CustomColor& other)
    : display(other.display), lab(other.lab), name_(other.name_), short_name_(other.short_name_) {}

CustomColor& CustomColor::operator=(const CustomColor& other) {
    if (this != &other) {
        display = other.display;
        lab = other.lab;
        name_ = other.name_;
        short_name_ = other.short_name_;
        // The old table was built from the replaced entries and would no longer match lab.
        tint_table_.reset();
    }
    return *this;
}

CustomColor::~CustomColor() = default;

void CustomColor::Reset() {
    name_ = "untitled";
    short_name_ = "untitled";
    display = {255, 255, 255};
    for (LabEntry& entry : lab)
        entry = {unset, unset, unset};
    lab[solid] = {10000, 0, 0};
}

void CustomColor::set_name(std::string_view name) {
    name_.assign(name.substr(0, longest_name));
}

void CustomColor::set_short_name(std::string_view name) {
    short_name_.assign(name.substr(0, longest_short_name));
}

bool CustomColor::IsIncomplete() const {
    return std::any_of(lab.begin(), lab.end(), [](const LabEntry& entry) {
        return std::find(entry.begin(), entry.end(), unset) != entry.end();
    });
}
