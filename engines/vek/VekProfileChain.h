#pragma once
// The profiles of a link, found and opened, and the chain of transform legs
// they make.
//
// What a chain means. A single device link (or abstract profile) is the link
// itself. Any other list [p1, p2, ..., pn] is a proofing chain: p1 takes the
// input to the connection space, every profile between the first and the
// last is passed both ways, into its device space and back out of it, so
// that the colours are those that device can print, and pn takes the result
// to the output device: the legs [p1, p2, p2, ..., pn]. A device link or
// abstract profile between them is passed once, as it stands. Every leg takes
// the one intent of the link. A lone profile that is no link takes its
// device colours to the connection space.
//
// Names: one holding "/" or "\" is a path; any other is looked for, as the
// server's profile catalogue does, in the colour folders beside the program
// folder: Color/ICCDeviceLinks, then Color/Profiles/Source, then
// Color/Profiles/Destination; the first file of that name that opens is
// taken.

#include "LcmsHandles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek_engine {

// The file a profile name stands for; nothing when no file opens.
std::optional<std::string> resolve_profile(const std::string& name);

class ProfileChain {
public:
    // Nothing when a name leads to no file, a file is no profile, or the
    // legs do not join: each leg must start in the space the one before it
    // ends in (Lab and XYZ join each other).
    static std::optional<ProfileChain> open(const std::vector<std::string>& names);

    // The profiles of the legs, in order; the chain keeps them open.
    const std::vector<cmsHPROFILE>& legs() const { return legs_; }
    cmsColorSpaceSignature input_space() const { return input_space_; }
    cmsColorSpaceSignature output_space() const { return output_space_; }
    // What a link made of these files depends on: each file's path,
    // modification time and size, one line each.
    const std::string& files_key() const { return files_key_; }

private:
    std::vector<lcms::Profile> profiles_;
    std::vector<cmsHPROFILE> legs_;
    cmsColorSpaceSignature input_space_{};
    cmsColorSpaceSignature output_space_{};
    std::string files_key_;
};

} // namespace vek_engine
