#pragma once
// What the server keeps of a PPD file: its header texts, the option groups it
// reads, the constraints and the defaults. Plain values, copied whole; the
// printers library's reader fills one from a file, StdPPDInfo answers the
// plug-in contract's questions over it.
//
// Narrow strings are the file's bytes; wide strings are its translations,
// converted for display. Lists keep the order of the file (the constraints
// are sorted). A default is an index into its list, -1 when the list is empty.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The header texts of a PPD file.
struct PPDHeader {
    std::string device_name; // "*% Device Name:"
    std::string ppd_version; // "*% PPD Version:"
    std::string pc_file_name;
    std::string product;
    std::string short_nick_name;

    bool operator==(const PPDHeader&) const = default;
};

// One choice of an option: its option keyword, its translation and its
// PostScript invocation.
struct PPDOption {
    std::string name;
    std::wstring text;
    std::string code;

    bool operator==(const PPDOption&) const = default;
};

struct PPDResolution : PPDOption {
    double x = 0.0;
    double y = 0.0;

    bool operator==(const PPDResolution&) const = default;
};

// Colour-model ids.
inline constexpr int32_t ppd_color_cmyk = 2;
inline constexpr int32_t ppd_color_rgb = 3;
inline constexpr int32_t ppd_color_gray = 4;

struct PPDColorModel {
    int32_t id = 0;
    std::wstring text;
    std::string code;

    bool operator==(const PPDColorModel&) const = default;
};

struct PPDPageSize : PPDOption {
    std::string region_code; // "*PageRegion"
    double width = 0.0;      // "*PaperDimension", points
    double height = 0.0;
    std::array<double, 4> imageable_area{};        // "*ImageableArea", in file order
    std::map<std::string, std::string> attributes; // "*%OslPaperSizeInfo"

    bool operator==(const PPDPageSize&) const = default;
};

// "*UIConstraints: keyword1 option1 keyword2 option2": the two choices may
// not be taken together. Keywords keep their "*"; an option may be empty.
struct PPDConstraint {
    std::string keyword1;
    std::string option1;
    std::string keyword2;
    std::string option2;

    auto operator<=>(const PPDConstraint&) const = default;
};

// An option of the group InstallableOptions: the keyword without its "*".
struct PPDInstallableOption {
    std::string keyword;
    std::wstring text;
    int32_t default_choice = -1;
    std::vector<PPDOption> choices;

    bool operator==(const PPDInstallableOption&) const = default;
};

struct PPDData {
    PPDHeader header;
    std::vector<PPDInstallableOption> installable_options;
    std::vector<PPDConstraint> constraints;
    std::vector<PPDResolution> resolutions;
    int32_t default_resolution = 0;
    std::vector<PPDColorModel> color_models;
    int32_t default_color_model = 0; // a colour-model id, 0 when none
    std::vector<PPDOption> input_slots;
    int32_t default_input_slot = -1;
    std::vector<PPDPageSize> page_sizes;
    int32_t default_page_size = -1;
    std::vector<PPDOption> media_types;
    int32_t default_media_type = -1;
    std::vector<PPDOption> output_bins;
    int32_t default_output_bin = -1;
    std::vector<PPDOption> staple_locations;
    std::array<double, 4> hw_margins{}; // "*HWMargins:", in file order

    bool operator==(const PPDData&) const = default;
};

// The index of the first record of a list whose name is exactly name, or -1.
template <class Record>
int32_t find_ppd_name(const std::vector<Record>& list, std::string_view name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Record& r) { return r.name == name; });
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}
