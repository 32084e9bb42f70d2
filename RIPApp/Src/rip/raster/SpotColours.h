#pragma once
// What both separations stages do with spot colours: the media kind a job's
// media name gives, the lookup of a page's spot plates in the spot-colour
// libraries (one error for all names not found), and the overprint of a spot
// tint onto CMYK samples, in which ink coverages combine multiplicatively.
//
// Used by one stage thread; nothing here is shared.

#include "colour/ColorLibrary.h"
#include "colour/ColorTransform.h"
#include "colour/CustomColor.h"
#include "foundation/IMessageDest.h"
#include "foundation/ImageMessages.h"

#include <cstdint>
#include <memory>
#include <string>

// A page carries at most 16 separations: the four process plates and these.
constexpr int32_t most_spot_plates = 12;

// "Bond" for a media name holding "Bond" or "Transparency", else the name.
std::wstring media_kind(const std::wstring& media_name);

// One spot colour of a page with its device values per tint level.
struct SpotColour {
    std::unique_ptr<CustomColor> color;
    std::unique_ptr<SpotDeviceTable> table;

    // C, M, Y and K of tint t.
    const uint8_t* tint(uint8_t t) const { return table->data() + 4 * size_t{t}; }
};

// The lookups of one page: each name not found adds catalogue text 181 to one
// failure text, the names' texts joined by "; ".
class SpotLookup {
public:
    SpotLookup(std::wstring media_kind, ColorTransform* transform)
        : media_kind_(std::move(media_kind)), transform_(transform) {}

    // Fills spot and answers true when a library holds the name; otherwise
    // notes the name. A failing transform throws osl_runtime_error.
    bool find(const std::wstring& name, SpotColour& spot);
    // Throws the failure text as osl_runtime_error when some name was not
    // found; then starts afresh.
    void throw_if_missing();
    bool has_missing() const { return !missing_.empty(); }

private:
    std::wstring media_kind_;
    ColorTransform* transform_;
    std::wstring missing_;
};

// Refuses a page's spot plate beyond the most a page may carry.
void check_spot_count(int32_t count);

// One CMYK sample under a spot's table value e for its channel.
constexpr uint8_t overprint(uint8_t v, uint8_t e) {
    return static_cast<uint8_t>((65025 - (255 - int32_t{e}) * (255 - int32_t{v})) / 255);
}

// The spot's tint t over one pixel's four samples, in place.
inline void overprint_pixel(uint8_t* cmyk, const SpotColour& spot, uint8_t t) {
    const uint8_t* entry = spot.tint(t);
    for (int i = 0; i < 4; ++i)
        cmyk[i] = overprint(cmyk[i], entry[i]);
}

// Plane index of the line as a row of exactly pixels bytes: missing samples
// are 0, a longer plane is cut.
ImageData::Buffer take_plane(ImageLineMessage& line, int32_t index, int32_t pixels);

// Whether a plate name is the black process plate.
bool is_black_plate(const std::wstring& name);
// Tells the job (through the pipeline, the stage's destination, when it has
// one) that a page lacks the Black plate its colour settings call for.
void warn_no_black_plate(IMessageDest* pipeline, int32_t job_id);
