#pragma once
// What the option model tests share: a job and an input type whose answers
// the test sets, colour choices from a table, and a fixture with the English
// catalogue, a registry and program folder of its own, installed profiles
// for the media of both press models, and the two printer types of the tests
// (Proof Press 1 and Simple Press).

#include "SettingsTestFolders.h"

#include "core/PressModel.h"
#include "core/RIPType.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/OptionModel.h"
#include "jobs/OptionSources.h"
#include "support/FakePrinterType.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace option_test {

// What an input type allows; everything unless a test says otherwise.
struct Capabilities {
    bool anti_aliasing = true;
    bool rotation = true;
    bool scaling = true;
    bool page_range = true;
    bool gray_options = true;
    bool pdf_password = true;
    bool multi_page = true;
    bool separations = true;
};

// An input type registered under a name of its own while it lives.
class CapableType : public RIPType {
public:
    explicit CapableType(Capabilities allows = {});
    ~CapableType() override;

    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    RIPTypeMatch identify(const uint8_t*, int32_t, const std::wstring&) override { return {}; }
    InterfacePtr<IHvRIPData> create_rip_data() override { return {}; }
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo>,
                                       InterfacePtr<IHvRIPData>) override {
        return {};
    }
    bool allows_anti_aliasing() override { return allows.anti_aliasing; }
    bool allows_rotation() override { return allows.rotation; }
    bool allows_scaling() override { return allows.scaling; }
    bool allows_page_range() override { return allows.page_range; }
    bool allows_gray_options() override { return allows.gray_options; }
    bool allows_pdf_password() override { return allows.pdf_password; }
    bool allows_multi_page_options() override { return allows.multi_page; }
    bool allows_separations_choice() override { return allows.separations; }

    Capabilities allows;
};

// What a test job is: spooled by an input method, its spool file and RIP'ed
// files present, CMYK data, nothing fixed. OptionFixture::as_job makes the
// job record.
struct TestJob {
    RIPType* type = nullptr;
    // In state 18 (RIP'ed, printable again) rather than new.
    bool printable_again = false;
    // Per-job data that fixes the settings, as an intermediate file's does.
    bool fixed_settings = false;
    int32_t source_kind = Job::source_spooled;
    bool spool_exists = true;
    bool produced_files = true;
    int32_t rip_kind = 4;
    bool converter_flag = false;
    bool page_size_known = true;
};

// Colour choices by media type; profile texts are the profiles' descriptions.
class TableSources : public IOptionSources {
public:
    void list_device_links(const std::wstring& media, std::vector<std::wstring>& values,
                           std::vector<std::wstring>& texts) override;
    void list_source_profiles(const std::wstring& media, std::vector<std::wstring>& values,
                              std::vector<std::wstring>& texts) override;
    void list_destination_profiles(const std::wstring& media, std::vector<std::wstring>& values,
                                   std::vector<std::wstring>& texts) override;
    void list_link_tweaks(const std::wstring& media, std::vector<std::wstring>& values,
                          std::vector<std::wstring>& texts) override;
    void list_destination_tweaks(const std::wstring& media, std::vector<std::wstring>& values,
                                 std::vector<std::wstring>& texts) override;
    void list_gray_adjustments(std::vector<std::wstring>& values,
                               std::vector<std::wstring>& texts) override;
    void list_control_scales(int32_t colour_type, std::vector<std::wstring>& names) override;
    void list_rgb_spaces(std::vector<std::wstring>& names) override;

    using ByMedia = std::map<std::wstring, std::vector<std::wstring>>;
    // Profile paths by media type; a media of "*" stands for every media.
    ByMedia device_links;
    ByMedia source_profiles;
    ByMedia destination_profiles;
};

class OptionFixture : public ::testing::Test {
protected:
    OptionFixture();
    ~OptionFixture() override;

    // The installed profile of that name in the folder ("ICCDeviceLinks",
    // "Profiles/Source", "Profiles/Destination").
    std::wstring profile(const char* folder, const std::wstring& name) const;
    // The destination profile of the active press model for a paper
    // ("NormalBond Paper") and its description.
    std::wstring paper(const std::wstring& paper) const;
    static std::wstring paper_description(const std::wstring& paper);

    // A record for Proof Press 1 as a dialog would find it after a first
    // build: 600 dpi, tray 1, normal bond, letter, the standard tray, and the
    // media's profiles.
    JobSettings proof_press_settings() const;
    // Binds model to settings (and job), computes its states and builds every
    // list, as a property dialog opens it; the report is then emptied.
    static void open(OptionModel& model, JobSettings& settings, Job* job = nullptr,
                     bool reprint = false);
    // A job record with those facts, kept until the test ends.
    Job* as_job(const TestJob& facts);

    test_support::ScopedRegistry registry_;
    settings_test::SettingsTestFolders folders_;
    test_support::FakePrinterTypes types_;
    TableSources sources_;
    std::vector<std::unique_ptr<Job>> jobs_;
};

} // namespace option_test
