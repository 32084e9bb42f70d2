#pragma once
// One spot colour (a named ink): its full name, the short name a library file
// stores, a display colour, and CIELAB values measured at four tint levels and
// on the paper.
//
// Lab values are held times 100 (L 100.00 is 10000); unset is 0x7FFF. The
// tint table (Lab of the tint levels 0..255) is built on demand by the lookup
// and belongs to this colour alone: a copy never has one, and colours kept in
// a library never have one. Names are narrow strings in the system's code
// page, held to the widths a library file gives them. A colour is used by one
// thread at a time; nothing here throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CustomColor {
public:
    // The five Lab entries, in the order of the file.
    enum Entry : int { solid = 0, tint_75 = 1, tint_50 = 2, tint_25 = 3, paper = 4 };
    enum Channel : int { lab_l = 0, lab_a = 1, lab_b = 2 };
    static constexpr int entry_count = 5;
    static constexpr int16_t unset = 0x7FFF;
    static constexpr size_t longest_name = 87;
    static constexpr size_t longest_short_name = 47;
    static constexpr int tint_levels = 256;

    using LabEntry = std::array<int16_t, 3>;
    using Lab = std::array<double, 3>;
    using TintTable = std::array<Lab, tint_levels>;

    // The reset state.
    CustomColor();
    // Copies everything but the tint table.
    CustomColor(const CustomColor& other);
    CustomColor& operator=(const CustomColor& other);
    CustomColor(CustomColor&&) noexcept = default;
    CustomColor& operator=(CustomColor&&) noexcept = default;
    virtual ~CustomColor();

    // Names "untitled", display colour white, solid L 100.00 with a = b = 0,
    // the other four entries unset. The tint table stays.
    virtual void Reset();

    const std::string& name() const { return name_; }
    const std::string& short_name() const { return short_name_; }
    // Cut to longest_name and longest_short_name characters.
    void set_name(std::string_view name);
    void set_short_name(std::string_view name);

    // The display colour (sRGB) from the solid entry (Lab relative to D50; an
    // unset L counts as 100, an unset a or b as 0), and the solid entry, to
    // the nearest hundredth, from the display colour.
    void LabToRgb();
    void RgbToLab();
    // Replaces unset values: the solid and paper entries first, then the
    // tints by interpolation between their neighbours.
    void FillMissingValues();
    // True when any L, a or b of the five entries is unset.
    bool IsIncomplete() const;
    // Makes the tint table when there is none and fills it from the entries;
    // the lookup fills missing values first.
    void BuildTintTable();
    // Copies entry level of the tint table; leaves lab alone when there is no
    // table or the level is outside 0..255.
    void GetTint(int level, Lab& lab) const;
    bool has_tint_table() const { return tint_table_ != nullptr; }

    std::array<uint8_t, 3> display = {255, 255, 255}; // R, G, B
    std::array<LabEntry, entry_count> lab = {};

private:
    std::string name_;
    std::string short_name_;
    std::unique_ptr<TintTable> tint_table_;
};
