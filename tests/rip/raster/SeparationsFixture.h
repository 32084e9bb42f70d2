#pragma once
// For the separations stage tests: a program folder whose spot-colour
// libraries hold two colours, a separation profile (a Lab-to-CMYK device
// link) written beside them, the English catalogue, and the device values the
// lookup gives each colour through that profile, to check the stages against.

#include "SpotLibraryFolder.h"
#include "colour/ColorLibrary.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace raster_test {

// The CMYK output (0 to 3) of a link at full-range Lab x (each 0..1).
using LinkFunction = std::function<double(int output, const std::vector<double>& x)>;

class SeparationsFixture : public colour_test::SpotLibraryFolder {
protected:
    SeparationsFixture();

    // A device link from Lab to CMYK whose A2B0 is a grid of the function;
    // answers its path.
    std::wstring write_link(const std::string& name, const LinkFunction& f,
                            int grid_points = 9) const;
    // The separation profile every stage of these tests reads.
    const std::wstring& separation_profile() const { return profile_; }
    // The device table of the colour through the separation profile.
    SpotDeviceTable device_table(const std::wstring& name) const;

private:
    std::wstring profile_;
};

} // namespace raster_test
