// The RIP stage chain: which raster stages follow the source, in which
// order, and what each is given.
#include "engine/StdRIPPipeLine.h"

void StdRIPPipeLine::build_rip_chain(bool, bool, std::shared_ptr<FrameBuffer>) {}

void StdRIPPipeLine::add_link_stage(int32_t, bool) {}

bool StdRIPPipeLine::get_link_profiles(std::vector<std::wstring>& profiles, int32_t& option,
                                       std::wstring& adjustment_path, bool& rgb) {
    profiles.clear();
    option = 0;
    adjustment_path.clear();
    rgb = false;
    return false;
}

void StdRIPPipeLine::check_conversion_file(std::wstring& name) { name.clear(); }

void StdRIPPipeLine::build_separations_chain(const std::wstring&) {}

bool StdRIPPipeLine::needs_raster_stage(bool) { return true; }

void StdRIPPipeLine::describe_job_for_hvf(HVFWriter&, const JobSettings&) {}
