/*
 * Reads the job's page description from the tags of the first IFD. The constructor opens the file
 * and rejects one without IFDs, so the getters can rely on that IFD and be called in any order.
 * Missing required tags end in an exception whose text starts from the file's path, while optional
 * ones give an empty result.
 */
#include "hvf/HVFFileReader.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/PageResolution_private.h"
#include "hvf/RasterTexts_private.h"

#include <limits>

namespace {

constexpr uint32_t page_ifd = 0;

[[noreturn]] void fail(uint32_t id, const std::wstring& prefix) {
    throw osl_runtime_error(format_text1(id, prefix));
}

} // namespace

HVFFileReader::HVFFileReader(const std::wstring& path) : path_(path) {
    file_.open(path, false, true);
    if (file_.ifd_count() == 0)
        fail(raster_text::no_ifd, prefix());
}

std::wstring HVFFileReader::prefix() const {
    return format_text1(raster_text::strip_prefix, path_);
}

void HVFFileReader::get_size(int32_t& width, int32_t& length) {
    const auto read = [&](uint16_t tag, uint32_t missing) {
        uint32_t value = 0;
        // The count is checked first because value has room for exactly one element.
        if (file_.get_count(page_ifd, tag) != 1 || !file_.get_long_tag(page_ifd, tag, 1, &value))
            fail(missing, prefix());
        // The tag is unsigned but sizes are int32_t, so anything above 2147483647 is refused
        // instead of turning negative. The :: is needed because the member get_text hides the
        // catalogue function.
        if (value > uint32_t(std::numeric_limits<int32_t>::max()))
            throw osl_runtime_error(::get_text(raster_text::damaged));
        return int32_t(value);
    };
    width = read(hvf_tag::image_width, raster_text::no_width);
    length = read(hvf_tag::image_length, raster_text::no_length);
}

int32_t HVFFileReader::get_resolution(double& x_dpi, double& y_dpi) {
    uint16_t unit = 0;
    if (file_.get_count(page_ifd, hvf_tag::resolution_unit) != 1 ||
        !file_.get_short_tag(page_ifd, hvf_tag::resolution_unit, 1, &unit))
        fail(raster_text::no_unit, prefix());
    const std::optional<double> x = read_resolution_tag(file_, page_ifd, hvf_tag::x_resolution);
    if (!x)
        fail(raster_text::no_x_resolution, prefix());
    const std::optional<double> y = read_resolution_tag(file_, page_ifd, hvf_tag::y_resolution);
    if (!y)
        fail(raster_text::no_y_resolution, prefix());
    const PageResolution resolution = resolution_in_dpi(unit, *x, *y, prefix());
    x_dpi = resolution.x_dpi;
    y_dpi = resolution.y_dpi;
    // This is the unit as stored in the file; the two resolutions have already been converted to
    // dots per inch.
    return unit;
}

std::vector<uint8_t> HVFFileReader::read_bytes(uint16_t tag) {
    // The buffer takes its size from the tag's own count, so a count of 0 gives an empty vector.
    std::vector<uint8_t> bytes(file_.get_count(page_ifd, tag));
    file_.get_byte_tag(page_ifd, tag, static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes;
}

bool HVFFileReader::get_compression_data(std::vector<uint8_t>& block) {
    block.clear();
    // True with an empty block means that no printer type's coding was used; false below means
    // that one is named but its data is missing.
    if (!file_.find_tag(page_ifd, hvf_tag::compression_type, nullptr, nullptr, nullptr))
        return true;
    if (!file_.find_tag(page_ifd, hvf_tag::compression_data, nullptr, nullptr, nullptr))
        return false;
    block = read_bytes(hvf_tag::compression_data);
    return true;
}

void HVFFileReader::get_settings_block(std::vector<uint8_t>& block) {
    if (!file_.find_tag(page_ifd, hvf_tag::settings, nullptr, nullptr, nullptr))
        fail(raster_text::no_settings, prefix());
    try {
        block = read_bytes(hvf_tag::settings);
    } catch (const osl_runtime_error&) {
        // Replaces the container's error with one about the settings record. Exceptions outside
        // the osl_runtime_error family pass through unchanged.
        fail(raster_text::bad_settings, prefix());
    }
}

std::wstring HVFFileReader::get_text(uint16_t tag) {
    const uint32_t count = file_.get_count(page_ifd, tag);
    if (count == 0)
        return {};
    // One element more than the count leaves room for a terminator. A stored "A4" with its NUL has
    // count 3, gets a buffer of 4 and is cut to length 2.
    std::wstring text(size_t(count) + 1, L'\0');
    file_.get_wide_tag(page_ifd, tag, count + 1, text.data());
    text.resize(text.find(L'\0'));
    return text;
}
