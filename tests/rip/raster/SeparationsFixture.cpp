/*
 * Prepares the spot colours and the profile that the separation tests work with. The constructor
 * writes a library of two colours and a Lab to CMYK link into the test's folder; device_table then
 * looks a colour up through that link. Tests compare a stage's output with these looked-up values,
 * so expected and actual results rest on the same files.
 */
#include "SeparationsFixture.h"

#include "LutTags.h"
#include "ProfileFiles.h"
#include "TagCoding.h"
#include "colour/icc/iccDescription.h"
#include "colour/icc/iccDeviceLink.h"
#include "foundation/StringConversion.h"
#include "rip/raster/SeparationProfile.h"
#include "rip/raster/SepsTransform.h"
#include "support/LogFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace raster_test {

using namespace colour_test;

namespace {

constexpr int16_t U = CustomColor::unset;

Bytes desc_tag(const char* text) {
    iccDescription description;
    description.set_ascii(text);
    return encode(description);
}

// Far from the paper, so that every tint level has its own device values.
double separation_link(int output, const std::vector<double>& x) {
    // Neutral a and b lie at 0.5, so white (1, 0.5, 0.5) gives no ink and black (0, 0.5, 0.5)
    // gives 0.6, 0.5, 0.4 and 0.9.
    const double l = x[0], a = x[1], b = x[2];
    const double ink[4] = {(1 - l) * 0.6 + (0.5 - a) * 0.8, (1 - l) * 0.5 + (a - 0.5) * 0.9,
                           (1 - l) * 0.4 + (b - 0.5) * 0.7, (1 - l) * (1 - l) * 0.9};
    // Strong colours leave the range, as with a = 1 at full lightness, where the first ink is
    // -0.4; the clamp comes before the scaling to 16 bits.
    return std::clamp(ink[output], 0.0, 1.0) * 65535;
}

} // namespace

SeparationsFixture::SeparationsFixture() {
    // The tests compare error texts, which come from this catalogue. EXPECT is used because ASSERT
    // cannot return from a constructor.
    EXPECT_TRUE(test_support::open_english_catalogue());
    LibraryHeaderFields fields;
    // Must agree with the number of records joined below.
    fields.count = 2;
    write_library(
        "Spots",
        joined({library_header(fields),
                library_record("Spot A", {200, 40, 80},
                               {{{5000, 6000, 2000}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}}),
                library_record(
                    "Spot B", {40, 160, 220},
                    {{{7000, -3000, -4000}, {U, U, U}, {U, U, U}, {U, U, U}, {U, U, U}}})}));
    profile_ = write_link("separation.icc", separation_link);
}

std::wstring SeparationsFixture::write_link(const std::string& name, const LinkFunction& f,
                                            int grid_points) const {
    AbTag tag;
    tag.inputs = 3;
    tag.outputs = 4;
    tag.a_curves = identity_curves(3);
    tag.b_curves = identity_curves(4);
    AbTag::Clut clut;
    // The same number of points on each of the three axes: 9 make 729 nodes of 4 outputs.
    for (int k = 0; k < 3; ++k)
        clut.grid_counts[size_t(k)] = uint8_t(grid_points);
    clut.values = grid_nodes(3, 4, grid_points, f);
    tag.clut = clut;
    const Bytes bytes = profile_file(header_bytes(0x04200000, "link", "Lab ", "CMYK"),
                                     {{"desc", desc_tag("Separations")}, {"A2B0", tag.bytes()}});
    const std::filesystem::path path = root() / name;
    save(path, bytes);
    return path.wstring();
}

SpotDeviceTable SeparationsFixture::device_table(const std::wstring& name) const {
    std::unique_ptr<iccDeviceLink> link = read_separation_profile(profile_);
    // The transform works on the link's raw pointer, so the link is declared first and destroyed
    // last.
    SepsTransform transform(link.get());
    std::unique_ptr<CustomColor> color;
    std::unique_ptr<SpotDeviceTable> table;
    EXPECT_TRUE(ColorLibrary::LoadCustomColor(name, L"", &transform, color, table))
        << "no colour " << narrow(name);
    // A colour that is not found fails the test but still yields a default table, so the caller
    // can go on.
    return table ? *table : SpotDeviceTable{};
}

} // namespace raster_test
