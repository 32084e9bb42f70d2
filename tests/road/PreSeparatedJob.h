#pragma once
// A pre-separated PostScript job as page-layout programs write one: every
// composite page comes as one page per plate, each plate's page named by its
// "%%PlateColor:" comment and painted in black with that plate's ink alone.
// Made from composite pages described as rectangles of CMYK ink and spot
// tints, so that a test knows what the recombined page must show.

#include <array>
#include <string>
#include <vector>

namespace road_test {

struct InkPatch {
    double x = 0, y = 0, width = 0, height = 0; // points
    std::array<double, 4> cmyk{};               // 0..1 each
    // Tints of the job's spot plates, in their order; missing ones are 0.
    std::vector<double> spots;
};

struct PreSeparatedJob {
    std::vector<std::string> spot_names;      // plates after the process plates
    std::vector<std::vector<InkPatch>> pages; // composite pages
};

// The PostScript text: a DSC header, then for each composite page its plates
// Cyan, Magenta, Yellow, Black and the spots, a page each.
std::string pre_separated_postscript(const PreSeparatedJob& job);

} // namespace road_test
