/*
 * Sets up the ground the engine tests stand on and gives them two routes to the same colours. The
 * constructor writes profiles made once per run into a fresh program folder, then points the
 * engine's settings and cache at it, so a test can call make_link by profile name straight away.
 * reference() takes full paths from source() and destination() and goes through LittleCMS alone,
 * which keeps it independent of the engine under test. Settings and ProgressLog outlive a fixture,
 * so they are set again for each test.
 */
#include "EngineFixture.h"

#include "Conditions.h"
#include "ProfileWriter.h"

#include "support/CatalogueFixture.h"

namespace vek_test {

namespace {

using namespace profile_maker;

// Built from the iterators, not from a C string, so zero bytes inside the binary profile are kept.
std::string as_text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Made once for the whole run: sampling the printing model takes a while.
struct MadeProfiles {
    std::string srgb = as_text(make_srgb_profile({"sRGB", {}, {}}));
    std::string short_run =
        as_text(make_output_profile(short_run_condition(), {"Short Run Color", {}, {}}));
    std::string bond =
        as_text(make_output_profile(press_condition(L"NormalBond"), {"Bond Paper", {}, {}}));
    std::string film =
        as_text(make_output_profile(press_condition(L"Transparency"), {"Film Paper", {}, {}}));
};

// The static is built on the first call, so a run that uses no EngineFixture does not pay for the
// profiles.
const MadeProfiles& made() {
    static const MadeProfiles profiles;
    return profiles;
}

} // namespace

std::vector<ProgressLog::Call> ProgressLog::calls;
size_t ProgressLog::stop_at = 0;

// The call is noted before the count is compared: with stop_at 5 the fifth call is still in the
// log and answers 0. The size is at least 1 here, so stop_at 0 never matches.
int ProgressLog::callback(int total, int done, int tag) {
    calls.push_back({total, done, tag});
    return calls.size() == stop_at ? 0 : 1;
}

EngineFixture::EngineFixture() {
    const auto sources = folder_.colour("Profiles/Source");
    const auto destinations = folder_.colour("Profiles/Destination");
    test_support::write_file(sources, "sRGB", made().srgb);
    test_support::write_file(sources, "Short Run Color", made().short_run);
    test_support::write_file(destinations, "Bond Paper", made().bond);
    test_support::write_file(destinations, "Film Paper", made().film);
    using vek_engine::Settings;
    // Set for each test, since InkLimitsHoldAtEveryNodeAndBetween leaves 180 and 70 behind.
    vek_engine::update_settings([](Settings& s, int v) { s.total_ink_limit = v; }, 265);
    vek_engine::update_settings([](Settings& s, int v) { s.black_ink_limit = v; }, 100);
    vek_engine::set_cache_path(cache_folder().string());
    ProgressLog::reset();
}

EngineFixture::~EngineFixture() {
    // This body runs before folder_ is destroyed, so the settings stop naming a cache inside it
    // first.
    vek_engine::set_cache_path("");
}

std::unique_ptr<VekLink> EngineFixture::make_link(const std::vector<std::string>& names, int intent,
                                                  const vek_engine::Progress& progress) {
    // The pointers borrow from names, so they hold only while the caller's strings live, which
    // covers this call.
    std::vector<const char*> pointers;
    for (const std::string& name : names)
        pointers.push_back(name.c_str());
    return vek_engine::create_link(pointers.data(), int(pointers.size()), &intent, 1, progress);
}

std::string EngineFixture::source(const std::string& name) const {
    return (folder_.colour("Profiles/Source") / name).string();
}

std::string EngineFixture::destination(const std::string& name) const {
    return (folder_.colour("Profiles/Destination") / name).string();
}

size_t EngineFixture::cached_files() const {
    size_t count = 0;
    // A missing folder counts as 0; directory_iterator would throw on it.
    if (std::filesystem::exists(cache_folder()))
        for (const auto& entry : std::filesystem::directory_iterator(cache_folder()))
            count += entry.path().extension() == ".icc";
    return count;
}

lcms::Transform EngineFixture::reference(const std::vector<std::string>& paths,
                                         cmsUInt32Number input_format,
                                         cmsUInt32Number output_format, int intent) {
    // Owns the opened profiles until the transform is made; handles only borrows them. LittleCMS
    // needs them no longer after that, so they may close on return.
    std::vector<lcms::Profile> profiles;
    std::vector<cmsHPROFILE> handles;
    for (const std::string& path : paths) {
        profiles.emplace_back(cmsOpenProfileFromFile(path.c_str(), "r"));
        handles.push_back(profiles.back().get());
    }
    return lcms::Transform(cmsCreateMultiprofileTransform(
        handles.data(), cmsUInt32Number(handles.size()), input_format, output_format,
        cmsUInt32Number(intent), cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE));
}

} // namespace vek_test
