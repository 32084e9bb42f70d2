/*
 * Answers a caller's questions about one page file by reading its TIFF tags and strip data through
 * file_ and util_. Open binds both and loads the strip tables of directory 0; the strip calls then
 * work on the tables of whichever directory is current. Size, resolution and compression data come
 * from directory 0, while strip counts, strip sizes and decoding follow directory_. GetStripInfo,
 * GetStripCount and ReadDecodedStrip take no separation, so for a file with several directories
 * PrepareSeparation has to come before them.
 */
#include "printers/HvPage.h"

#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "hvf/HVFFormat.h"
#include "hvf/PackBits.h"
#include "hvf/TIFFUtil.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr uint16_t photometric_grey = 0;
constexpr uint16_t photometric_rgb = 2;
constexpr uint16_t photometric_separated = 5;
constexpr uint16_t photometric_missing = 0xFFFF;

// A tag that is absent, holds more than one value or cannot be read as a short gives 0xFFFF, which
// no case of the switches below names, so their default decides.
uint16_t photometric_of(TIFFFile& file, uint32_t ifd) {
    uint16_t value = photometric_missing;
    if (file.get_count(ifd, hvf_tag::photometric) != 1 ||
        !file.get_short_tag(ifd, hvf_tag::photometric, 1, &value))
        return photometric_missing;
    return value;
}

} // namespace

HvPage::HvPage() = default;

HvPage::~HvPage() {
    // An exception that left a destructor would end the program.
    try {
        Close();
    } catch (...) {
        // A file only read has nothing left to lose.
    }
}

// The result travels as a void pointer and the two bases sit at different addresses, so each name
// must be answered with a cast to its own base; returning plain this would hand out a wrong
// pointer.
void* HvPage::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPage::interface_name))
        return static_cast<IHvPage*>(this);
    if (names_interface(name, IHvPagePlates::interface_name))
        return static_cast<IHvPagePlates*>(this);
    return nullptr;
}

bool HvPage::Open(const wchar_t* path) {
    Close();
    if (path == nullptr)
        return false;
    try {
        file_.open(path, false, true);
        util_ = std::make_unique<TIFFUtil>(&file_, path);
        int32_t width = 0;
        int32_t height = 0;
        // The size is not kept. If reading it throws, the page is refused here and not at a later
        // GetSize.
        util_->get_size(0, width, height);
        select_directory(0);
    } catch (...) {
        Close();
        return false;
    }
    return file_.is_open();
}

void HvPage::Close() {
    strip_buffer_ = {};
    line_buffer_ = {};
    strip_offsets_ = {};
    strip_byte_counts_ = {};
    rows_per_strip_ = 0;
    strip_count_ = 0;
    // util_ holds a pointer to file_, so it goes before the file is closed.
    util_.reset();
    if (file_.is_open())
        file_.close();
    // Without this reset the next Open would find directory 0 still current and skip reading the
    // new file's tables.
    directory_ = -1;
}

void HvPage::select_directory(int32_t n) {
    if (n == directory_)
        return;
    strip_offsets_.clear();
    strip_byte_counts_.clear();
    // While the tables are being read no directory is current. If a read throws, the next
    // selection reads again instead of taking half-filled tables for good ones.
    directory_ = -1;
    uint32_t rows = 0;
    uint32_t offsets = 0;
    uint32_t counts = 0;
    util_->get_strip_info(uint32_t(n), rows, offsets, counts, true);
    util_->get_strip_tables(uint32_t(n), offsets, strip_offsets_, counts, strip_byte_counts_);
    // Rows per strip is absent (all rows in one strip) or larger than the page.
    const int32_t height = page_height();
    // With a page 3300 rows high, a tag value of 4294967295 becomes 3300 and a value of 64 stays
    // 64. The conversion to a signed number would go wrong without the cut.
    rows_per_strip_ = int32_t(std::min<uint32_t>(rows, uint32_t(std::max(height, 1))));
    strip_count_ = int32_t(
        std::min<size_t>(strip_offsets_.size(), size_t(std::numeric_limits<int32_t>::max())));
    directory_ = n;
}

void HvPage::select_separation(int32_t separation) {
    // A composite page ignores the separation number, so a caller may pass one without its being
    // checked against the single directory.
    if (file_.ifd_count() >= 2)
        select_directory(separation);
}

int32_t HvPage::page_height() {
    int32_t width = 0;
    int32_t height = 0;
    util_->get_size(0, width, height);
    return height;
}

int32_t HvPage::largest_strip_bytes() const {
    uint32_t largest = 0;
    for (const uint32_t count : strip_byte_counts_)
        largest = std::max(largest, count);
    return int32_t(std::min<uint32_t>(largest, uint32_t(std::numeric_limits<int32_t>::max())));
}

void HvPage::make_strip_buffer() {
    // Each directory may hold larger strips than the one before.
    const size_t wanted = size_t(largest_strip_bytes());
    if (strip_buffer_.size() < wanted)
        strip_buffer_.resize(wanted);
}

int32_t HvPage::GetCompressionDataSize() {
    if (!file_.is_open())
        return 0;
    return int32_t(std::min<uint32_t>(file_.get_count(0, hvf_tag::compression_data),
                                      uint32_t(std::numeric_limits<int32_t>::max())));
}

// The buffer must hold size bytes, and a size below the block's own is refused before anything is
// read.
bool HvPage::GetCompressionData(int32_t size, uint8_t* buffer) {
    if (!file_.is_open() || buffer == nullptr || size < GetCompressionDataSize())
        return false;
    return file_.get_byte_tag(0, hvf_tag::compression_data, uint32_t(size), buffer);
}

// A closed page answers 0 by 0, and either pointer may be null.
void HvPage::GetSize(int32_t* width, int32_t* height) {
    int32_t w = 0;
    int32_t h = 0;
    if (util_)
        util_->get_size(0, w, h);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

bool HvPage::GetResolution(double* x, double* y) {
    double x_dpi = 0.0;
    double y_dpi = 0.0;
    bool answer = false;
    if (util_) {
        try {
            answer = util_->get_resolution(0, x_dpi, y_dpi);
        } catch (const osl_exception&) {
            // A page without a usable resolution has none to tell.
            x_dpi = y_dpi = 0.0;
            answer = false;
        }
    }
    if (x != nullptr)
        *x = x_dpi;
    if (y != nullptr)
        *y = y_dpi;
    return answer;
}

bool HvPage::HasImage() {
    return file_.is_open() && file_.ifd_count() > 0;
}

int32_t HvPage::GetColorMode() {
    if (!file_.is_open() || file_.ifd_count() == 0)
        return 0;
    // The number of plates is itself the mode here, so four plates and a composite CMYK page both
    // answer 4; GetPlateCount tells them apart with 4 against 0.
    if (file_.ifd_count() >= 2)
        return int32_t(
            std::min<uint32_t>(file_.ifd_count(), uint32_t(std::numeric_limits<int32_t>::max())));
    switch (photometric_of(file_, 0)) {
    case photometric_grey:
        return 1;
    case photometric_rgb:
        return 3;
    case photometric_separated:
        return 4;
    default:
        return 0;
    }
}

int32_t HvPage::GetPlateCount() {
    if (!file_.is_open() || file_.ifd_count() < 2)
        return 0;
    return GetColorMode();
}

void HvPage::GetPageValue(int32_t, uint16_t* value, int32_t) {
    if (value != nullptr)
        *value = 0;
}

int32_t HvPage::GetStripInfo(int32_t* rows_per_strip, int32_t* largest_strip_bytes) {
    if (rows_per_strip != nullptr)
        *rows_per_strip = rows_per_strip_;
    // The parameter hides the method of the same name, hence the explicit this.
    if (largest_strip_bytes != nullptr)
        *largest_strip_bytes = this->largest_strip_bytes();
    return strip_count_;
}

int32_t HvPage::GetStripCount() {
    return strip_count_;
}

void HvPage::GetStripSize(int32_t separation, int32_t strip, int32_t* lines, int32_t* bytes) {
    // This leaves the separation's directory current for the calls that follow.
    select_separation(separation);
    if (bytes != nullptr)
        *bytes = int32_t(std::min<uint32_t>(strip_byte_counts_.at(size_t(strip)),
                                            uint32_t(std::numeric_limits<int32_t>::max())));
    if (lines != nullptr) {
        int32_t count = rows_per_strip_;
        if (strip == strip_count_ - 1) {
            // The last strip holds the rows that are left: 1000 rows at 64 a strip make 16 strips,
            // 15 * 64 = 960 come before, so the last has 40. The clamp gives 0 when the table
            // lists more strips than the height needs, and 64 bits keep the product from
            // overflowing.
            const int64_t before = int64_t(strip_count_ - 1) * rows_per_strip_;
            count = int32_t(std::clamp<int64_t>(page_height() - before, 0, rows_per_strip_));
        }
        *lines = count;
    }
}

// Copies the strip as stored, still packed. The buffer must hold the byte count that GetStripSize
// gives for the same strip; a strip index past the table throws.
bool HvPage::ReadStrip(int32_t separation, int32_t strip, uint8_t* buffer) {
    select_separation(separation);
    const auto k = size_t(strip);
    file_.read_at(strip_offsets_.at(k), strip_byte_counts_.at(k), buffer);
    return true;
}

int32_t HvPage::bytes_per_pixel() {
    switch (photometric_of(file_, uint32_t(directory_))) {
    case photometric_separated:
        return 4;
    case photometric_rgb:
        return 3;
    default:
        return 1;
    }
}

// The buffer must hold lines * width * bytes a pixel, where the last strip may have fewer lines.
// The strip buffer is made here too, so the call also works without a Prepare before it.
bool HvPage::ReadDecodedStrip(int32_t strip, uint8_t* buffer) {
    int32_t width = 0;
    int32_t height = 0;
    GetSize(&width, &height);
    if (width <= 0 || buffer == nullptr || GetColorMode() == 0)
        return false;
    make_strip_buffer();
    const auto k = size_t(strip);
    const uint32_t stored = strip_byte_counts_.at(k);
    file_.read_at(strip_offsets_.at(k), stored, strip_buffer_.data());
    int32_t lines = 0;
    // The lines of the current directory's strip: its plate's own in a
    // separated page.
    GetStripSize(directory_ < 0 ? 0 : directory_, strip, &lines, nullptr);

    // Decoded by the directory's own layout, so that a plate of a separated
    // page is one byte a pixel whatever the number of plates.
    const int32_t bpp = bytes_per_pixel();
    // The decoders take all the planes of a row before they interleave them.
    if (line_buffer_.size() < size_t(width) * size_t(bpp))
        line_buffer_.resize(size_t(width) * size_t(bpp));
    return packbits_decode_rows(strip_buffer_.data(), strip_buffer_.data() + stored, buffer, lines,
                                width, bpp, line_buffer_.data());
}

bool HvPage::PrepareSeparation(int32_t separation, int32_t, int32_t) {
    select_separation(separation);
    make_strip_buffer();
    return true;
}

// Keeps the directory that is current, unlike PrepareSeparation.
bool HvPage::Prepare(int32_t, int32_t) {
    make_strip_buffer();
    return true;
}
