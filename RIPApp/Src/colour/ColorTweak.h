#pragma once
// A colour tweak (a colour target adjustment): correction curves for cyan,
// magenta, yellow and black, made by the user for one printer type and media
// and possibly tied to one ICC profile or device link, and the four 256-entry
// lookup tables built from them.
//
// Tweaks live as "YMtk" files in the tweak folder (ColorTweakFolder.h), which
// the operations here make when it is missing. Loading replaces the stored
// fields but not the tables: the owner calls build_tables() before mapping
// pixels, and the mapping does not check that it did. A tweak is owned and used
// by one thread; the folder functions may be called from any thread. No
// operation throws.

#include "colour/ColorTweakFolder.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ColorTweak {
public:
    enum : int32_t { not_tied = 1, tied_to_device_link = 2, tied_to_paper_profile = 3 };
    enum : int32_t { grey_kind = 1, colour_kind = 4 };
    enum Channel { cyan = 0, magenta = 1, yellow = 2, black = 3 };
    static constexpr int points_per_channel = 5;
    // The input levels of the five control points.
    static constexpr std::array<int, points_per_channel> point_levels = {16, 64, 128, 192, 255};

    // Empty strings; the owner calls reset() at once.
    ColorTweak() = default;
    // The reset state, then load(name), whose result is not reported.
    explicit ColorTweak(const std::wstring& name);
    virtual ~ColorTweak() = default;

    // Type 1, points and density 0, no strings, colour kind, no tables. The name
    // stays.
    void reset();
    // A name holding a folder separator is a path, anything else a file of the
    // tweak folder. False when the file cannot be opened, lacks the magic or
    // ends before its last string; the fields then keep their values, the name
    // apart.
    bool load(const std::wstring& name);
    // Writes a file of the tweak folder in place of any file of that name,
    // which keeps its content unless the whole new file is on disk. Names the
    // tweak with the default tweak name. False when the file cannot be written.
    bool save(const std::wstring& name);

    void build_tables();
    bool tables_built() const { return tables_built_; }
    uint16_t table_entry(Channel channel, int index) const {
        return tables_[channel][size_t(index)];
    }

    // Interleaved CMYK pixels, or single black samples. Source and destination
    // may be the same buffer; a count of 0 or less does nothing.
    void apply_cmyk_8(const uint8_t* source, uint8_t* destination, int pixels) const;
    void apply_black_8(const uint8_t* source, uint8_t* destination, int samples) const;
    void apply_cmyk_16(const uint16_t* source, uint16_t* destination, int pixels) const;
    void apply_black_16(const uint16_t* source, uint16_t* destination, int samples) const;

    const std::wstring& name() const { return name_; }

    int32_t type = 0;
    std::wstring profile_name;        // the profile or device link (types 2 and 3)
    std::wstring profile_description; // its display text
    // Per channel, offsets at the point levels in tenths of a percent of full
    // scale (one unit is 0.255 output levels).
    std::array<std::array<int8_t, points_per_channel>, 4> control_points = {};
    int32_t density = 0; // percent by which the whole curve is scaled
    std::wstring printer_type_name;
    std::wstring media_name;
    int32_t channel_kind = 0;

private:
    void build_channel(Channel channel);

    std::wstring name_;
    bool tables_built_ = false;
    std::array<std::array<uint16_t, 256>, 4> tables_ = {};
};

// The tweak files of the folder that pass the filters. Type filter 1 takes
// every type, and its values are the full paths (kind filter 1) or the profile
// names; type filters 2 and 3 take only their type, made for the media filter
// when it is not empty, with the profile names as values; any other type
// filter takes nothing. A kind filter of 0 takes every kind, an empty profile
// filter every profile. Three names or more come sorted; the values keep the
// folder's order. Always true.
bool list_color_tweaks(std::wstring profile_filter, std::wstring media_filter,
                       std::vector<std::wstring>& file_names, std::vector<std::wstring>& values,
                       int type_filter, int kind_filter);
bool list_color_tweaks_of_type2(std::vector<std::wstring>& file_names,
                                std::vector<std::wstring>& values, const std::wstring& media_name);
bool list_color_tweaks_of_type3(std::vector<std::wstring>& file_names,
                                std::vector<std::wstring>& values, const std::wstring& media_name);
