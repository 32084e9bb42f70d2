/*
 * Runs RGB pixels one at a time through the device link that the constructor loads, writing four
 * CMYK bytes for three read. The caller owns both buffers, which must hold count * 3 and count * 4
 * bytes.
 */
#include "rip/raster/RGBConverter.h"

#include "rip/raster/DeviceLinkFile.h"
#include "rip/raster/RasterColourTexts.h"

#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

constexpr int rgb_channels = 3;

} // namespace

RGBConverter::RGBConverter(const std::wstring& path)
    : link_(read_device_link(path, rgb_channels)) {}

RGBConverter::~RGBConverter() = default;

void RGBConverter::convert(const uint8_t* rgb, uint8_t* cmyk, int32_t count) {
    vcIccLutType& transform = *link_->transform();
    for (int32_t p = 0; p < count; ++p) {
        const uint8_t* in = rgb + size_t(p) * rgb_channels;
        // The transform gets a four-byte input with the last byte zero. Pixel 2 is read from
        // offset 6 and written at offset 8.
        const uint8_t pixel[4] = {in[0], in[1], in[2], 0};
        // A failure leaves the earlier pixels already converted in cmyk.
        if (!transform.transform_8(pixel, cmyk + size_t(p) * 4))
            throw osl_runtime_error(L"RGBConverter " +
                                    get_text(raster_colour_text::conversion_failed));
    }
}
