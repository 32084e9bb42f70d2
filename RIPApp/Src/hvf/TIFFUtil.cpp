/*
 * Reads the size, resolution and strip layout of a page from an open TIFFFile, and turns missing
 * or unusable tags into catalogue errors that carry the file name. Size and resolution are read
 * once for an IFD and kept in cache_, which info fits to the file's IFD count; strip data is
 * looked up again at each call. get_page_geometry joins get_size and get_resolution.
 * get_strip_info gives the two table counts, which the caller passes back to get_strip_tables to
 * have the tables filled and checked against the file's size.
 */
#include "hvf/TIFFUtil.h"

#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/PageResolution_private.h"
#include "hvf/RasterTexts_private.h"
#include "hvf/TIFFFile.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t default_unit = 2;
// TIFF's own default for rows per strip: the whole image is one strip.
constexpr uint32_t rows_unbounded = 0xFFFFFFFF;

[[noreturn]] void fail(uint32_t id, const std::wstring& prefix) {
    throw osl_runtime_error(format_text1(id, prefix));
}

// A size must fit the int it is handed on as.
int32_t read_size(TIFFFile& file, uint32_t ifd, uint16_t tag, uint32_t missing,
                  const std::wstring& prefix) {
    uint32_t value = 0;
    // Asking for the count first turns two or more values into the catalogue error for a missing
    // tag; get_long_tag alone would throw its buffer error. It also takes sizes stored as SHORT.
    if (file.get_count(ifd, tag) != 1 || !file.get_long_tag(ifd, tag, 1, &value))
        fail(missing, prefix);
    if (value > uint32_t(std::numeric_limits<int32_t>::max()))
        throw osl_runtime_error(get_text(raster_text::damaged));
    return int32_t(value);
}

} // namespace

TIFFUtil::TIFFUtil(TIFFFile* file, const std::wstring& file_name)
    : file_(file), file_name_(file_name) {}

TIFFUtil::~TIFFUtil() = default;

std::wstring TIFFUtil::size_prefix() const {
    return format_text1(raster_text::file_prefix, file_name_);
}
std::wstring TIFFUtil::strip_prefix() const {
    return format_text1(raster_text::strip_prefix, file_name_);
}

TIFFUtil::PageInfo& TIFFUtil::info(uint32_t ifd) {
    if (ifd >= file_->ifd_count())
        throw osl_logic_error(L"IFD out of range.");
    // The cache is made at first use and made anew when the number of IFDs differs, which forgets
    // all that was known. A reference returned earlier does not survive that.
    if (cache_.size() != file_->ifd_count())
        cache_.assign(file_->ifd_count(), PageInfo{});
    return cache_[ifd];
}

void TIFFUtil::get_size(uint32_t ifd, int32_t& width, int32_t& length) {
    PageInfo& page = info(ifd);
    if (!page.size_known) {
        page.width =
            read_size(*file_, ifd, hvf_tag::image_width, raster_text::no_width, size_prefix());
        page.length =
            read_size(*file_, ifd, hvf_tag::image_length, raster_text::no_length, size_prefix());
        // Set only after both reads succeed. If the length is missing, the width just stored does
        // not count as known and the next call reads both again.
        page.size_known = true;
    }
    width = page.width;
    length = page.length;
}

bool TIFFUtil::get_resolution(uint32_t ifd, double& x_dpi, double& y_dpi) {
    PageInfo& page = info(ifd);
    if (!page.resolution_known) {
        uint16_t unit = default_unit;
        // A unit that is absent or has several values falls back to the default, whereas a missing
        // resolution below is an error.
        if (file_->get_count(ifd, hvf_tag::resolution_unit) != 1 ||
            !file_->get_short_tag(ifd, hvf_tag::resolution_unit, 1, &unit))
            unit = default_unit;
        const std::optional<double> x = read_resolution_tag(*file_, ifd, hvf_tag::x_resolution);
        if (!x)
            fail(raster_text::no_x_resolution, size_prefix());
        const std::optional<double> y = read_resolution_tag(*file_, ifd, hvf_tag::y_resolution);
        if (!y)
            fail(raster_text::no_y_resolution, size_prefix());
        // The conversion needs the unit and both values together, so nothing is cached until x and
        // y have been found.
        const PageResolution resolution = resolution_in_dpi(unit, *x, *y, size_prefix());
        page.x_dpi = resolution.x_dpi;
        page.y_dpi = resolution.y_dpi;
        page.unit_given = resolution.unit_given;
        page.resolution_known = true;
    }
    x_dpi = page.x_dpi;
    y_dpi = page.y_dpi;
    // This is the flag from resolution_in_dpi, not a sign of success; failures throw.
    return page.unit_given;
}

void TIFFUtil::get_page_geometry(uint32_t ifd, int32_t& width, int32_t& length, bool& unit_given,
                                 double& x_dpi, double& y_dpi) {
    // Tested first, so that a file without IFDs gets its own catalogue text and not the "IFD out
    // of range." that info would throw.
    if (file_->ifd_count() == 0)
        fail(raster_text::no_ifd, size_prefix());
    get_size(ifd, width, length);
    unit_given = get_resolution(ifd, x_dpi, y_dpi);
}

void TIFFUtil::get_strip_info(uint32_t ifd, uint32_t& rows_per_strip, uint32_t& offsets,
                              uint32_t& byte_counts, bool check) {
    // Called for its index check; the page information is not used.
    info(ifd);
    // The default stays in place unless the tag has exactly one value.
    rows_per_strip = rows_unbounded;
    if (file_->get_count(ifd, hvf_tag::rows_per_strip) == 1)
        file_->get_long_tag(ifd, hvf_tag::rows_per_strip, 1, &rows_per_strip);
    // find_tag is used because get_count gives 0 both for an absent tag and for one without
    // values; only the absent one is refused here.
    if (!file_->find_tag(ifd, hvf_tag::strip_offsets, nullptr, nullptr, nullptr))
        fail(raster_text::no_strip_offsets, strip_prefix());
    if (!file_->find_tag(ifd, hvf_tag::strip_byte_counts, nullptr, nullptr, nullptr))
        fail(raster_text::no_strip_counts, strip_prefix());
    offsets = file_->get_count(ifd, hvf_tag::strip_offsets);
    byte_counts = file_->get_count(ifd, hvf_tag::strip_byte_counts);
    // Without check the caller gets differing counts back and has to deal with them itself.
    if (check && offsets != byte_counts)
        throw osl_runtime_error(format_text3(raster_text::strip_tables_differ, strip_prefix(),
                                             to_wstring(int32_t(offsets)),
                                             to_wstring(int32_t(byte_counts))));
}

void TIFFUtil::get_strip_tables(uint32_t ifd, uint32_t offsets, std::vector<uint32_t>& offset_table,
                                uint32_t byte_counts, std::vector<uint32_t>& count_table) {
    info(ifd);
    // The tags' own counts are bounded by the file; the tables are made to
    // them, never to a larger size asked for.
    if (file_->get_count(ifd, hvf_tag::strip_offsets) != offsets || offsets == 0)
        fail(raster_text::bad_strip_offsets, strip_prefix());
    offset_table.assign(offsets, 0);
    if (!file_->get_long_tag(ifd, hvf_tag::strip_offsets, offsets, offset_table.data()))
        fail(raster_text::bad_strip_offsets, strip_prefix());
    // The offsets are done by now, so a failure from here on leaves offset_table already filled.
    if (file_->get_count(ifd, hvf_tag::strip_byte_counts) != byte_counts || byte_counts == 0)
        fail(raster_text::bad_strip_counts, strip_prefix());
    count_table.assign(byte_counts, 0);
    if (!file_->get_long_tag(ifd, hvf_tag::strip_byte_counts, byte_counts, count_table.data()))
        fail(raster_text::bad_strip_counts, strip_prefix());
    const uint64_t size = file_->file_size();
    // The two counts may differ when get_strip_info was called without check, so only strips
    // present in both tables are compared. In a file of 1000 bytes, a strip of 300 may start at
    // 700 but not at 701.
    for (size_t k = 0; k < std::min(offset_table.size(), count_table.size()); ++k)
        if (count_table[k] > size || offset_table[k] > size - count_table[k])
            throw osl_runtime_error(get_text(raster_text::damaged));
}
