/*
 * Sets up what the option tests run against: profile files on disk, tables that list them by
 * media, two printer types, and jobs made from a few facts. The constructor writes the files,
 * builds the tables from their paths and registers the tables with the option code; the destructor
 * withdraws them. Tests start from a settings record made for Proof Press 1, edit it and bind it
 * to an option model. Destination profile paths depend on the press model active at the call, so a
 * test has to choose the model before it builds its record.
 */
#include "OptionFixture.h"

#include "colour/RIPProfiles.h"
#include "core/CRoles.h"
#include "core/RIPTypeRegistry.h"
#include "core/StdRIPData.h"
#include "foundation/HvObject.h"
#include "foundation/PathNames.h"
#include "support/CatalogueFixture.h"
#include "support/LogFixture.h"
#include "support/TestProfiles.h"
#include "support/WidePath.h"

#include "platform/Unicode.h"

namespace option_test {

namespace {

// Lists the media's own profiles first and then those under "*", with texts[i] describing
// values[i]. The source table has just a "*" row, so Short Run Color is listed for NormalBond and
// also for a media without a row.
void list_profiles(const TableSources::ByMedia& table, const std::wstring& media,
                   std::vector<std::wstring>& values, std::vector<std::wstring>& texts) {
    values.clear();
    texts.clear();
    for (const std::wstring& key : {media, std::wstring(L"*")}) {
        const auto it = table.find(key);
        if (it == table.end())
            continue;
        for (const std::wstring& path : it->second) {
            values.push_back(path);
            texts.push_back(RIPProfiles().get_description(path));
        }
    }
}

// Parts of the destination profiles' file names. paper() builds the same names from the active
// model's media_model_name, so a spelling changed here leaves it with paths that no file has.
const wchar_t* const model_names[] = {L"Didav 11x0", L"Reved DA12"};
const wchar_t* const papers[] = {L"NormalBond Paper", L"HWBond Paper", L"Transparency",
                                 L"Cover Paper"};

// Per-job data whose settings are fixed.
class FixedSettingsData : public StdRIPData {
public:
    FixedSettingsData(RIPType* type, int32_t kind) : StdRIPData(type, kind) {}
    bool HasFixedSettings() override { return true; }
    void ApplyToJob(Job&) override {}
};

// Counts up for the whole run and is not reset, so two capable types alive at the same time
// register under different names.
int32_t capable_types_made = 0;

} // namespace

CapableType::CapableType(Capabilities allows)
    : RIPType(L"Capable " + std::to_wstring(++capable_types_made), L"an input type of the tests"),
      allows(allows) {
    // as_job stores this name in the job's rip_type_name, so the type has to stay alive while a
    // model works with the job.
    register_rip_type(get_name(), this);
}

CapableType::~CapableType() {
    unregister_rip_type(get_name(), this);
}

// The fixture keeps the job and the caller gets a plain pointer. Jobs are held through unique_ptr,
// so a further call does not move one handed out before.
Job* OptionFixture::as_job(const TestJob& facts) {
    auto job = std::make_unique<Job>(JobSettings(), 0, facts.source_kind, std::wstring());
    if (facts.fixed_settings)
        job->set_rip_data(InterfacePtr<IHvRIPData>(
            new HvObject<FixedSettingsData>(facts.type, facts.rip_kind), false));
    job->rip_type_name = facts.type != nullptr ? facts.type->get_name() : std::wstring();
    job->rip_kind = facts.rip_kind;
    job->set_state(facts.printable_again ? job_state::printing : job_state::new_job);
    if (facts.spool_exists) {
        // The number of jobs is read before this one is added, so the first job gets spool0.ps,
        // the second spool1.ps, and no two share a file.
        const std::filesystem::path spool =
            folders_.program() / ("spool" + std::to_string(jobs_.size()) + ".ps");
        test_support::write_file(spool.parent_path(), spool.filename().string(), "%!PS\n");
        job->spool_path = test_support::wide(spool);
    }
    if (facts.produced_files)
        job->add_file(L"page 1.hvf", {});
    job->converter_flag = facts.converter_flag;
    job->page_size_known = facts.page_size_known;
    jobs_.push_back(std::move(job));
    return jobs_.back().get();
}

void TableSources::list_device_links(const std::wstring& media, std::vector<std::wstring>& values,
                                     std::vector<std::wstring>& texts) {
    list_profiles(device_links, media, values, texts);
}

void TableSources::list_source_profiles(const std::wstring& media,
                                        std::vector<std::wstring>& values,
                                        std::vector<std::wstring>& texts) {
    list_profiles(source_profiles, media, values, texts);
}

void TableSources::list_destination_profiles(const std::wstring& media,
                                             std::vector<std::wstring>& values,
                                             std::vector<std::wstring>& texts) {
    list_profiles(destination_profiles, media, values, texts);
}

void TableSources::list_link_tweaks(const std::wstring&, std::vector<std::wstring>& values,
                                    std::vector<std::wstring>& texts) {
    // There are no tweaks to offer; clearing removes whatever the caller's vectors held before.
    values.clear();
    texts.clear();
}

void TableSources::list_destination_tweaks(const std::wstring&, std::vector<std::wstring>& values,
                                           std::vector<std::wstring>& texts) {
    values.clear();
    texts.clear();
}

void TableSources::list_gray_adjustments(std::vector<std::wstring>& values,
                                         std::vector<std::wstring>& texts) {
    values = {L"Warmer"};
    texts = {L"Warmer"};
}

void TableSources::list_control_scales(int32_t colour_type, std::vector<std::wstring>& names) {
    names.clear();
    if (colour_type == 4)
        names.push_back(L"CMYK Scale");
    else if (colour_type == 1)
        names.push_back(L"Gray Scale");
}

void TableSources::list_rgb_spaces(std::vector<std::wstring>& names) {
    names = {L"sRGB", L"Adobe RGB (1998)"};
}

OptionFixture::OptionFixture() {
    EXPECT_TRUE(test_support::open_english_catalogue());
    // get_roles gives access to a shared object, so a test starts from default roles whatever ran
    // before it.
    get_roles() = CRoles();
    const struct {
        const char* folder;
        std::wstring name;
        std::wstring description;
    } installed[] = {
        {"ICCDeviceLinks", L"(Bond) Business Graphics CMYK", L"Bond link"},
        {"ICCDeviceLinks", L"(Transparency) Business Graphics CMYK", L"Film link"},
        {"ICCDeviceLinks", L"(Cover) Business Graphics CMYK", L"Cover link"},
        {"Profiles/Source", L"Short Run Color", L"Short run"},
    };
    for (const auto& p : installed)
        test_support::write_file(
            folders_.colour(p.folder), platform::to_utf8(p.name),
            test_support::make_profile(platform::to_utf8(p.description).c_str()));
    // Two models by four papers give eight files. The description puts "paper " before the file
    // name, so a test can tell a profile's shown text from its name.
    for (const wchar_t* model : model_names)
        for (const wchar_t* paper : papers) {
            const std::wstring name = std::wstring(model) + L" " + paper;
            test_support::write_file(
                folders_.colour("Profiles/Destination"), platform::to_utf8(name),
                test_support::make_profile(platform::to_utf8(paper_description(name)).c_str()));
        }

    const std::wstring bond = profile("ICCDeviceLinks", L"(Bond) Business Graphics CMYK");
    sources_.device_links = {
        {L"NormalBond", {bond}},
        {L"HWBond", {bond}},
        {L"Transparency", {profile("ICCDeviceLinks", L"(Transparency) Business Graphics CMYK")}},
        {L"DUDCover", {profile("ICCDeviceLinks", L"(Cover) Business Graphics CMYK")}}};
    sources_.source_profiles = {{L"*", {profile("Profiles/Source", L"Short Run Color")}}};
    const std::pair<const wchar_t*, const wchar_t*> media_papers[] = {
        {L"NormalBond", L"NormalBond Paper"},
        {L"HWBond", L"HWBond Paper"},
        {L"Transparency", L"Transparency"},
        {L"DUDCover", L"Cover Paper"}};
    // Both models' profiles go under the media, so a list holds two papers whichever model is
    // active.
    for (const auto& [media, paper] : media_papers)
        for (const wchar_t* model : model_names)
            sources_.destination_profiles[media].push_back(
                profile("Profiles/Destination", std::wstring(model) + L" " + paper));
    set_option_sources(&sources_);

    types_.add(test_support::make_proof_press());
    types_.add(test_support::make_simple_press());
}

OptionFixture::~OptionFixture() {
    // Runs before the members are destroyed, so the option code is not left with a pointer to
    // tables that are gone.
    set_option_sources(nullptr);
}

std::wstring OptionFixture::profile(const char* folder, const std::wstring& name) const {
    // The path as the profile catalogue spells it, so that lists and media
    // defaults agree.
    const RIPProfiles profiles;
    // A folder name other than the two compared below falls through to the destination profiles.
    const std::string f = folder;
    std::wstring path = f == "ICCDeviceLinks"    ? profiles.device_link_folder()
                        : f == "Profiles/Source" ? profiles.source_folder()
                                                 : profiles.destination_folder();
    append_to_path(path, name);
    return path;
}

std::wstring OptionFixture::paper(const std::wstring& paper) const {
    return profile("Profiles/Destination",
                   std::wstring(press_model().media_model_name) + L" " + paper);
}

std::wstring OptionFixture::paper_description(const std::wstring& paper) {
    return L"paper " + paper;
}

// The common starting record: a test spoils or edits one part of it and expects the report to name
// what follows. The destination profile is the active press model's.
JobSettings OptionFixture::proof_press_settings() const {
    JobSettings s;
    s.printer_type_name = L"Proof Press 1";
    s.resolution_x = s.resolution_y = 600;
    s.set_input_slot(L"Tray1");
    s.media_type = L"NormalBond";
    s.page_size = L"Letter";
    s.output_bin = L"None";
    s.set_cmyk_link(profile("ICCDeviceLinks", L"(Bond) Business Graphics CMYK"));
    s.set_cmyk_source(profile("Profiles/Source", L"Short Run Color"));
    s.set_destination_profile(paper(L"NormalBond Paper"));
    return s;
}

// Computes the states, then the texts, then runs the opening cascade. Its changes are cleared, so
// a test sees those of its own edits. The model works on settings in place, so the record has to
// outlive that use.
void OptionFixture::open(OptionModel& model, JobSettings& settings, Job* job, bool reprint) {
    model.bind(job, &settings);
    model.compute_states(false, reprint);
    model.refresh_texts();
    model.on_setting_changed(true);
    model.clear_changes();
}

} // namespace option_test
