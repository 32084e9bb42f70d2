#pragma once
// The messages that frame a page of raster and its separations. All are
// pass-through: stages that do not handle them pass them on.

#include "foundation/Message.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The size of a page as the raster side describes it (32 bytes): pixels per
// line, number of lines, the horizontal and vertical resolution in dots per
// inch, then two values that the raster and print stages pass on as given
// (the outputs write 1 and 0).
struct PageGeometry {
    int32_t pixels_per_line = 0;
    int32_t lines = 0;
    double x_resolution = 0.0;
    double y_resolution = 0.0;
    std::array<int32_t, 2> more{};
};

// Colour-space codes of a page.
enum PageColourSpace : int32_t {
    page_colour_gray = 1,       // one plane
    page_colour_rgb = 2,        // three planes
    page_colour_cmyk = 4,       // four planes
    page_colour_plates = 8,     // one plane per separation, one separation after another
    page_colour_separated = 16, // separations as the planes of each line
};

// The start of a page.
class PageBeginMessage : public Message {
public:
    PageBeginMessage(const PageGeometry& geometry, int32_t page_number, std::wstring page_name,
                     uint32_t sender_id, int32_t colour_space)
        : Message(sender_id, true), geometry_(geometry), page_number_(page_number),
          page_name_(std::move(page_name)), colour_space_(colour_space) {}

    const PageGeometry& get_geometry() const { return geometry_; }
    void set_geometry(const PageGeometry& geometry) { geometry_ = geometry; }
    int32_t get_page_number() const { return page_number_; }
    const std::wstring& get_page_name() const { return page_name_; }

    // The page's file, once the stage that writes or reads it has set it.
    std::wstring get_file_name() const { return file_name_; }
    void set_file_name(std::wstring file_name) { file_name_ = std::move(file_name); }

    int32_t get_colour_space() const { return colour_space_; }
    void set_colour_space(int32_t colour_space) { colour_space_ = colour_space; }

    // The names of the page's spot and process separations, filled and read
    // by the raster and page-file stages.
    std::vector<std::wstring>& spot_names() { return spot_names_; }
    std::vector<std::wstring>& process_names() { return process_names_; }

private:
    PageGeometry geometry_;
    int32_t page_number_;
    std::wstring page_name_;
    std::wstring file_name_;
    int32_t colour_space_;
    std::vector<std::wstring> spot_names_;
    std::vector<std::wstring> process_names_;
};

// The end of a page.
class PageEndMessage : public Message {
public:
    explicit PageEndMessage(uint32_t sender_id = 0) : Message(sender_id, true) {}
};

// The start of one separation of a separated page.
class SeparationBeginMessage : public Message {
public:
    SeparationBeginMessage(uint32_t sender_id, int32_t separation_number, std::wstring name)
        : Message(sender_id, true), separation_number_(separation_number), name_(std::move(name)) {}

    int32_t get_separation_number() const { return separation_number_; }
    const std::wstring& get_separation_name() const { return name_; }

private:
    int32_t separation_number_;
    std::wstring name_;
};

// The end of one separation of a separated page.
class SeparationEndMessage : public Message {
public:
    explicit SeparationEndMessage(uint32_t sender_id = 0) : Message(sender_id, true) {}
};
