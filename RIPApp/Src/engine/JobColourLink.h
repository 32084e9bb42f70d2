#pragma once
// Which colour link a job's pages go through: the profiles of its advanced
// colour chain, or the basic mode's source profile (an adjustment standing for
// the profile it was made for), or for RGB data without a source the printer
// type's conversion file.

#include <cstdint>
#include <string>
#include <vector>

class Job;
class JobSettings;

struct JobColourLink {
    std::vector<std::wstring> profiles;
    int32_t option = 0;
    // The colour target adjustment's curves, empty for none.
    std::wstring adjustment_path;
    // The link is the printer type's RGB conversion file.
    bool rgb = false;
};

// False when the job takes no link; link is then empty. Throws with text 469
// when an RGB job needs a conversion file there is none of.
bool colour_link_for(const Job& job, JobColourLink& link);

// The colour conversion file of the job's printer type and its media's media
// class; throws with text 469 when there is none.
std::wstring conversion_file_for(const JobSettings& settings);
