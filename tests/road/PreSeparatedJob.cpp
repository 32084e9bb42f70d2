/*
 * Builds the whole job as one string, looping over composite pages, then plates, then patches,
 * with the plate's index choosing both the name written and the ink painted.
 */
#include "PreSeparatedJob.h"

#include <fmt/format.h>

namespace road_test {

namespace {

// A plate name as a DSC text: in parentheses when it holds a space.
std::string dsc_text(const std::string& name) {
    return name.find(' ') == std::string::npos ? name : "(" + name + ")";
}

} // namespace

std::string pre_separated_postscript(const PreSeparatedJob& job) {
    // The order is a rule: indexes 0 to 3 also select from a patch's cmyk, and spots start at 4.
    std::vector<std::string> plates = {"Cyan", "Magenta", "Yellow", "Black"};
    plates.insert(plates.end(), job.spot_names.begin(), job.spot_names.end());
    // Needed before any page is written, since the header states it: 2 composite pages with 1 spot
    // give 2 * 5 = 10.
    const size_t page_count = job.pages.size() * plates.size();
    std::string text = fmt::format(
        "%!PS-Adobe-3.0\n%%Title: pre-separated proof\n%%Pages: {}\n%%EndComments\n", page_count);
    size_t number = 0;
    for (const std::vector<InkPatch>& page : job.pages) {
        for (size_t plate = 0; plate < plates.size(); ++plate) {
            ++number;
            text += fmt::format("%%Page: {} {}\n%%PlateColor: {}\n", number, number,
                                dsc_text(plates[plate]));
            for (const InkPatch& patch : page) {
                // With two spots, plate 5 reads spots[1]; a patch listing only one tint gets 0
                // there instead of a read past the end.
                const double ink = plate < 4                        ? patch.cmyk[plate]
                                   : plate - 4 < patch.spots.size() ? patch.spots[plate - 4]
                                                                    : 0.0;
                if (ink > 0)
                    text += fmt::format("0 0 0 {} setcmykcolor {} {} {} {} rectfill\n", ink,
                                        patch.x, patch.y, patch.width, patch.height);
            }
            // Written even when no patch has ink on this plate, so the pages match the count in
            // the header.
            text += "showpage\n";
        }
    }
    return text + "%%EOF\n";
}

} // namespace road_test
