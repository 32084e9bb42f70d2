/*
 * Supplies the spot-colour steps around a page: choosing the media kind, looking names up,
 * checking the plate count, warning about Black and taking planes from lines. SpotLookup gathers
 * failures over several find calls, and throw_if_missing must follow them to turn the gathered
 * text into one error.
 */
#include "SpotColours.h"

#include "rip/raster/RasterRows.h"

#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t spot_not_found_text = 181;
constexpr uint32_t too_many_spots_text = 187;
constexpr uint32_t no_black_plate_text = 76;
constexpr int32_t server_origin = 1;

} // namespace

// The match is case-sensitive and may fall anywhere in the name, so "Heavy Bond" gives "Bond".
std::wstring media_kind(const std::wstring& media_name) {
    if (media_name.find(L"Bond") != std::wstring::npos ||
        media_name.find(L"Transparency") != std::wstring::npos)
        return L"Bond";
    return media_name;
}

// A colour found without a device table counts as missing, because SpotColour::tint dereferences
// the table.
bool SpotLookup::find(const std::wstring& name, SpotColour& spot) {
    if (ColorLibrary::LoadCustomColor(name, media_kind_, transform_, spot.color, spot.table) &&
        spot.table)
        return true;
    if (!missing_.empty())
        missing_ += L"; ";
    missing_ += format_text1(spot_not_found_text, name);
    return false;
}

void SpotLookup::throw_if_missing() {
    if (missing_.empty())
        return;
    // The text is moved out and the member cleared before the throw, so the lookup can be used
    // again by whoever catches the error.
    std::wstring text = std::move(missing_);
    missing_.clear();
    throw osl_runtime_error(text);
}

// The limit itself is allowed: 12 spots pass, 13 throw.
void check_spot_count(int32_t count) {
    if (count > most_spot_plates)
        throw osl_runtime_error(format_text2(too_many_spots_text, std::to_wstring(count),
                                             std::to_wstring(most_spot_plates)));
}

bool is_black_plate(const std::wstring& name) {
    return name == L"Black";
}

// Without a destination the warning is dropped silently and the page carries on.
void warn_no_black_plate(IMessageDest* pipeline, int32_t job_id) {
    if (pipeline != nullptr)
        pipeline->put(
            new AddJobWarningMessage(get_text(no_black_plate_text), job_id, server_origin));
}

// Works as take_row does, but for a plane of any index. A plane of 3 pixels on a page of 5 gives
// its 3 bytes followed by two zeros, and a missing plane gives a row of zeros, which overprints
// nothing.
ImageData::Buffer take_plane(ImageLineMessage& line, int32_t index, int32_t pixels) {
    ImageData::Buffer plane = line.get_separation(index);
    if (plane && line.get_pixel_count() == pixels)
        return plane;
    ImageData::Buffer row = new_row(RowForm::plate, pixels);
    if (plane)
        std::memcpy(
            row.get(), plane.get(),
            row_bytes(RowForm::plate, std::min(std::max(line.get_pixel_count(), 0), pixels)));
    return row;
}
