/*
 * Feeds a DSCScanner from a file and keeps the first bounding box and title it reports. The
 * scanner calls back into get_data here, whose first call reads the header before any block,
 * because that places the file and may lower the byte limit.
 */
#include "rip/EPSScanner.h"

#include "foundation/LocaleGuard.h"
#include "foundation/StringConversion.h"
#include "rip/PSString.h"

#include <cstdio>

namespace {

constexpr uint32_t header_size = 16;

// Built byte by byte, so the host's byte order does not matter: C5 D0 D3 C6 gives 0xC6D3D0C5.
uint32_t little_endian_32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

} // namespace

void EPSScanner::read_header() {
    uint8_t header[header_size];
    if (file_->read(header, header_size) == header_size &&
        little_endian_32(header) == dos_eps_magic) {
        postscript_offset_ = little_endian_32(header + 4);
        postscript_length_ = little_endian_32(header + 8);
        if (postscript_length_ < byte_limit_)
            byte_limit_ = postscript_length_;
    }
    // An offset past the end of the file is no error: nothing is read there.
    const auto offset = static_cast<uint64_t>(postscript_offset_);
    // Needed without a DOS header too, since the check has moved the file past its first bytes.
    file_->setpos8(static_cast<uint32_t>(offset), static_cast<uint32_t>(offset >> 32));
}

bool EPSScanner::get_data(Block& block, int32_t& size) {
    // Compares bytes passed on, not bytes read: with a limit of 16384 a second block is still
    // read, as no more than 16384 have been passed by then.
    if (scanner_.bytes_passed > byte_limit_ || !file_)
        return false;
    Block data(new uint8_t[block_size]);
    if (header_check_pending_) {
        header_check_pending_ = false;
        read_header();
    }
    const uint32_t count = file_->read(data.get(), block_size);
    if (count == 0)
        return false;
    block = std::move(data);
    size = static_cast<int32_t>(count);
    return true;
}

void EPSScanner::on_dsc_comment(const std::string& keyword, const std::string& value) {
    if (keyword == "BoundingBox:") {
        if (bounding_box_read_)
            return;
        // Counts as read even when the value is not four numbers ("(atend)").
        bounding_box_read_ = true;
        // PostScript numbers have a decimal point whatever the thread's locale.
        LocaleGuard numbers(LC_NUMERIC, "C");
        (void)std::sscanf(value.c_str(), "%lf %lf %lf %lf", &llx_, &lly_, &urx_, &ury_);
    } else if (keyword == "Title:" && title_.empty()) {
        // An empty result does not count as the title, so a later comment can still supply one.
        title_ = unescape_ps_string(value);
    }
}

void EPSScanner::get_bounding_box(double& llx, double& lly, double& urx, double& ury) const {
    if (!bounding_box_read_)
        return;
    llx = llx_;
    lly = lly_;
    urx = urx_;
    ury = ury_;
}

std::wstring EPSScanner::get_title() const {
    return widen(title_);
}
