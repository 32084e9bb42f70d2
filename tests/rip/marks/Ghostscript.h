#pragma once
// Ghostscript's command-line interpreter for checking generated PostScript
// in a real interpreter, and the grey raster it renders read back.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace marks_test {

struct GhostscriptRun {
    // -1 when gs could not be started.
    int exit_code = -1;
    // What gs wrote on its standard output and error.
    std::string output;
};

// Runs "gs -q -dSAFER -dBATCH -dNOPAUSE" with the arguments in the folder,
// its output caught in folder/gs-output.txt.
GhostscriptRun run_ghostscript(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments);

// A grey raster as gs's pgmraw device writes it.
struct GreyRaster {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    // The pixel x to the right of and y above the bottom left corner.
    uint8_t at(int32_t x, int32_t y) const {
        return pixels[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)];
    }
    // Pixels darker than paper white in the rectangle [x0, x1) x [y0, y1).
    int32_t marked_pixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
};

// Empty (width 0) when the file is no 8-bit binary PGM.
GreyRaster read_pgm(const std::filesystem::path& path);

} // namespace marks_test
