/*
 * Sorts PostScript from EPS by a file's first bytes, finds the PostScript section and wraps a
 * picture as a one-page job. The EPS converter takes the section from eps_postscript, gives its
 * first bytes to eps_bounding_box, then sends the head made from that box, the section and the
 * tail. No state is kept between calls, but the order of sending matters: the tail closes what the
 * head opens.
 */
#include "EpsJob.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <string>

namespace postscript_input {

namespace {

constexpr std::array<uint8_t, 4> dos_eps_magic = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr size_t dos_header_bytes = 30;

// The caller must make sure that four bytes stand at that place; 1E 00 00 00 gives 30.
uint32_t little_endian_at(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

} // namespace

PostScriptKind postscript_kind(std::string_view header) {
    if (header.size() >= dos_eps_magic.size() &&
        std::memcmp(header.data(), dos_eps_magic.data(), dos_eps_magic.size()) == 0)
        return PostScriptKind::dos_eps;
    const std::string_view first_line = header.substr(0, header.find_first_of("\r\n"));
    if (first_line.starts_with("%!") && first_line.find("EPSF-") != std::string_view::npos)
        return PostScriptKind::eps;
    return PostScriptKind::plain;
}

std::optional<ByteRange> eps_postscript(std::string_view header, uint64_t file_size,
                                        PostScriptKind kind) {
    if (kind != PostScriptKind::dos_eps)
        return ByteRange{0, file_size};
    if (header.size() < dos_header_bytes || file_size < dos_header_bytes)
        return std::nullopt;
    const ByteRange section{little_endian_at(header, 4), little_endian_at(header, 8)};
    // The fields are 32 bits wide and summed in 64, so the sum cannot wrap; offset 30 with length
    // 100 needs a file of at least 130 bytes.
    if (section.offset < dos_header_bytes || section.offset + section.length > file_size)
        return std::nullopt;
    return section;
}

std::optional<BoundingBox> eps_bounding_box(std::string_view text) {
    constexpr std::string_view keyword = "%%BoundingBox:";
    for (size_t at = 0; at < text.size();) {
        // A CR LF pair yields an empty line between its two bytes, which the keyword test skips.
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(keyword))
            continue;
        BoundingBox box;
        const std::string value(line.substr(keyword.size()));
        if (std::sscanf(value.c_str(), "%lf %lf %lf %lf", &box.left, &box.bottom, &box.right,
                        &box.top) != 4)
            return std::nullopt;
        // sscanf also reads "inf" and "nan", which must not reach the page size.
        const bool usable = std::isfinite(box.width()) && std::isfinite(box.height()) &&
                            box.width() > 0 && box.height() > 0;
        return usable ? std::optional(box) : std::nullopt;
    }
    return std::nullopt;
}

std::string placed_eps_head(std::string_view title, const std::optional<BoundingBox>& box) {
    std::string head = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n";
    // Box 10 20 110 220 gives a page of 100 by 200, moved by -10 -20.
    if (box)
        head += fmt::format("<< /PageSize [{} {}] >> setpagedevice {} {} translate\n", box->width(),
                            box->height(), 0.0 - box->left, 0.0 - box->bottom);
    head += "Tz_BeginEPSF\n%%BeginDocument: ";
    // A name is one comment line, never PostScript of its own.
    for (const char c : title)
        head += (c == '\r' || c == '\n') ? ' ' : c;
    head += "\n";
    return head;
}

std::string_view placed_eps_tail() {
    // The first line feed ends a picture's last line that has none, so the comment starts its own.
    return "\n%%EndDocument\nTz_EndEPSF\nshowpage\n%%EOF\n";
}

} // namespace postscript_input
