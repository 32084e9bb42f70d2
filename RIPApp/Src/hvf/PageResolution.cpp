/*
 * Reads a resolution tag as a quotient and scales a pair of such values to dots per inch according
 * to the unit.
 */
#include "hvf/PageResolution_private.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/RasterTexts_private.h"

namespace {

constexpr int32_t unit_none = 1;
constexpr int32_t unit_inch = 2;
constexpr int32_t unit_centimetre = 3;
constexpr double dpi_without_unit = 300.0;
constexpr double centimetres_per_inch = 2.54;

} // namespace

std::optional<double> read_resolution_tag(TIFFFile& file, uint32_t ifd, uint16_t tag) {
    uint32_t rational[2] = {0, 0};
    if (file.get_count(ifd, tag) != 1 || !file.get_rational_tag(ifd, tag, 1, rational))
        return std::nullopt;
    // A zero would make every size computed from it infinite.
    if (rational[0] == 0 || rational[1] == 0)
        return std::nullopt;
    // Converted before dividing to keep the fraction: 1181 / 10 gives 118.1, which as dots per
    // centimetre becomes about 299.97 dpi.
    return double(rational[0]) / double(rational[1]);
}

PageResolution resolution_in_dpi(int32_t unit, double x, double y, const std::wstring& prefix) {
    switch (unit) {
    case unit_inch:
        return {x, y, true};
    case unit_centimetre:
        return {x * centimetres_per_inch, y * centimetres_per_inch, true};
    case unit_none:
        // Only the ratio of the two values counts here: x 2 and y 1 give 300 by 150. x must not be
        // zero, which read_resolution_tag ensures for values it returns.
        return {dpi_without_unit, y / x * dpi_without_unit, false};
    default:
        throw osl_runtime_error(format_text2(raster_text::bad_unit, prefix, to_wstring(unit)));
    }
}
