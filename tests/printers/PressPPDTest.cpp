// Our two press models' PPD files: where the build puts them, and that they
// hold what the printer-type queries and the press models ask of them.

#include "PPDFixture.h"

#include "core/PPDOptionCode.h"
#include "core/PressModel.h"
#include "platform/Unicode.h"
#include "support/FileContents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the two PPD files against the press models they belong to. press_ppds pairs each file
// with its PressModel and the defaults expected of it, and the tests loop over that table with the
// file name in the trace, so a failure tells which press it concerns. One test compares the
// installed copy with the source; the others parse the source, either into plain PPDData or into
// the object that the media and page size queries take.
struct PressPPD {
    const char* file;
    const PressModel& model;
    const char* device_name;
    std::vector<PPDResolution> resolutions;
    const char* default_resolution;
    const char* default_slot;
    const char* default_size;
    const char* default_media;
};

// The table is built on the first call and kept. Each row holds its model by reference, so the
// model functions must return objects that live at least as long as the table.
const std::vector<PressPPD>& press_ppds() {
    static const std::vector<PressPPD> ppds = {
        {"DUD11x0.ppd",
         didav_dud_11x0_model(),
         "Didav DUD 11x0",
         {{{"400dpi", L"400 dpi", "<</HWResolution [400 400]>> setpagedevice"}, 400, 400},
          {{"800x400dpi", L"800 x 400 dpi", "<</HWResolution [800 400]>> setpagedevice"},
           800,
           400}},
         "400dpi",
         "Tray1",
         "Letter",
         "NormalBond"},
        {"RedoRudar12.ppd",
         reved_redorudar_12_model(),
         "Reved RedoRudar 12",
         {{{"600dpi", L"600 dpi", "<</HWResolution [600 600]>> setpagedevice"}, 600, 600},
          {{"1200x600dpi", L"1200 x 600 dpi", "<</HWResolution [1200 600]>> setpagedevice"},
           1200,
           600}},
         "600dpi",
         "Tray1",
         "A4",
         "NormalBond"},
    };
    return ppds;
}

// Gathers the names in a set, which drops order and duplicates: a size taken from the result
// counts distinct names, not entries in the file.
template <class T>
std::set<std::string> names_of(const std::vector<T>& list) {
    std::set<std::string> names;
    for (const T& item : list)
        names.insert(item.name);
    return names;
}

TEST(PressPPD, TheBuildInstallsThemInThePluginFolder) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        const std::string source =
            test_support::read_file(test_support::press_ppd_source(press.file));
        // Without this stop, an empty source and an equally empty installed copy would compare as
        // equal and the test would pass.
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(test_support::read_file(test_support::program_plugin_folder() / press.file),
                  source);
    }
}

TEST(PressPPD, HeaderDefaultsAndResolutions) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        const PPDData data = read_ppd_file(test_support::press_ppd_source(press.file).wstring());
        EXPECT_EQ(data.header.device_name, press.device_name);
        EXPECT_EQ(data.header.product, press.device_name);
        // The whole lists are compared, so the order of the resolutions and their setpagedevice
        // code count as well as the numbers.
        EXPECT_EQ(data.resolutions, press.resolutions);
        // The defaults are kept as indexes into the lists. Looking up the name at the index checks
        // both that the default was resolved and that it points at the right entry.
        EXPECT_EQ(data.resolutions[size_t(data.default_resolution)].name, press.default_resolution);
        EXPECT_EQ(data.input_slots[size_t(data.default_input_slot)].name, press.default_slot);
        EXPECT_EQ(data.page_sizes[size_t(data.default_page_size)].name, press.default_size);
        EXPECT_EQ(data.media_types[size_t(data.default_media_type)].name, press.default_media);
        EXPECT_EQ(data.output_bins[size_t(data.default_output_bin)].name, "None");
        EXPECT_EQ(data.default_color_model, ppd_color_cmyk);
        EXPECT_EQ(data.hw_margins, (std::array<double, 4>{12, 12, 12, 12}));
        EXPECT_FALSE(data.staple_locations.empty());
        EXPECT_FALSE(data.installable_options.empty());
    }
}

TEST(PressPPD, EveryTrayHasAMediaPositionAndOneIsManual) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        auto ppd = test_support::ppd_info(
            test_support::read_file(test_support::press_ppd_source(press.file)));
        int manual = 0;
        for (int32_t i = 0; i < ppd->GetInputSlotCount(); ++i) {
            const std::string slot = ppd->GetInputSlotName(i);
            SCOPED_TRACE(slot);
            // A negative position fails for any tray. Position 0 is demanded of Manual, but the
            // other trays are not barred from it here.
            const int32_t position = get_media_position(*ppd.get(), i);
            EXPECT_GE(position, 0);
            if (slot == "Manual") {
                ++manual;
                EXPECT_EQ(position, 0);
            }
        }
        // Needed because the check for position 0 runs only when a slot has this name; a file
        // without a Manual slot would otherwise pass unnoticed.
        EXPECT_EQ(manual, 1);
    }
}

TEST(PressPPD, MediaTypesAreThePressModelsWithClassesThatTellThemApart) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        auto ppd = test_support::ppd_info(
            test_support::read_file(test_support::press_ppd_source(press.file)));
        const std::set<std::string> media = names_of(ppd->get_data().media_types);
        // The model keeps its media names as wide strings and the PPD as UTF-8, hence the
        // conversion before each lookup.
        for (const MediaDefaultsRow& row : press.model.media_defaults)
            EXPECT_EQ(media.count(platform::to_utf8(row.media_type)), 1u) << "media defaults row";
        for (const std::wstring& proof_media : press.model.proof_mark_media)
            EXPECT_EQ(media.count(platform::to_utf8(proof_media)), 1u) << "proof mark media";
        // The lookups above only show that the model's papers are in the PPD. The size closes the
        // other direction: with 10 distinct default rows the PPD must list 11 names, so a further
        // media added to the file alone fails here.
        EXPECT_EQ(media.size(), press.model.media_defaults.size() + 1)
            << "the defaults' papers and Design";

        // Found again by class and weight, as a job from another server is.
        for (const std::string& name : media) {
            SCOPED_TRACE(name);
            const std::string media_class = get_media_class(*ppd.get(), name);
            const double weight = get_media_weight(*ppd.get(), name);
            EXPECT_FALSE(media_class.empty());
            std::string first;
            // Walks the media in the PPD's order and stops at the first match, so of two media
            // that look alike the later one gets the earlier one's name and fails.
            for (int32_t i = 0; i < ppd->GetMediaTypeCount() && first.empty(); ++i) {
                const std::string other = ppd->GetMediaTypeName(i);
                // Weights less than 5 apart count as the same. Within one class, 75 and 79 would
                // be confused, while 75 and 80 are told apart.
                if (get_media_class(*ppd.get(), other) == media_class &&
                    std::fabs(get_media_weight(*ppd.get(), other) - weight) < 5)
                    first = other;
            }
            EXPECT_EQ(first, name);
        }
    }
}

TEST(PressPPD, PageSizesAndTheirGeometry) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        auto ppd = test_support::ppd_info(
            test_support::read_file(test_support::press_ppd_source(press.file)));
        int transverse = 0;
        for (const PPDPageSize& size : ppd->get_data().page_sizes) {
            SCOPED_TRACE(size.name);
            const bool is_transverse = size.name.find(".Transverse") != std::string::npos;
            transverse += is_transverse;
            // The leading edge is 1 for the names with .Transverse and 0 for the rest; width and
            // height do not show the difference, since both kinds are given upright.
            EXPECT_EQ(get_page_size_leading_edge(*ppd.get(), size.name), is_transverse ? 1 : 0);
            EXPECT_GT(size.width, 0);
            EXPECT_LE(size.width, size.height) << "sizes are given upright, transverse ones too";
            const auto& area = size.imageable_area;
            // The area is left, bottom, right, top. It must lie within the page and must not be
            // empty in either direction.
            EXPECT_TRUE(area[0] >= 0 && area[1] >= 0 && area[2] <= size.width &&
                        area[3] <= size.height && area[0] < area[2] && area[1] < area[3]);
            EXPECT_EQ(size.region_code, size.code);
        }
        // Exactly two sizes per press, so that the transverse branch above is known to have been
        // taken.
        EXPECT_EQ(transverse, 2);
    }
}

TEST(PressPPD, ConstraintsNameOptionsTheFileHas) {
    for (const PressPPD& press : press_ppds()) {
        SCOPED_TRACE(press.file);
        const PPDData data = read_ppd_file(test_support::press_ppd_source(press.file).wstring());
        // The keys carry the leading asterisk because the constraints spell their keywords that
        // way. The duplex choices are written out here, not read from the file.
        const std::map<std::string, std::set<std::string>> choices = {
            {"*InputSlot", names_of(data.input_slots)},
            {"*PageSize", names_of(data.page_sizes)},
            {"*MediaType", names_of(data.media_types)},
            {"*OutputBin", names_of(data.output_bins)},
            {"*StapleLocation", names_of(data.staple_locations)},
            {"*Duplex", {"None", "DuplexNoTumble", "DuplexTumble"}},
        };
        // Looks in the fixed groups first, and a keyword found there is settled by that group
        // alone. Other keywords are compared with the installable options, whose names are stored
        // without the asterisk, so one is put in front. A keyword found in neither place answers
        // false and fails the constraint.
        const auto known = [&](const std::string& keyword, const std::string& option) {
            if (const auto group = choices.find(keyword); group != choices.end())
                return group->second.count(option) == 1;
            for (const PPDInstallableOption& installable : data.installable_options)
                if ("*" + installable.keyword == keyword)
                    return names_of(installable.choices).count(option) == 1;
            return false;
        };
        for (const PPDConstraint& c : data.constraints) {
            SCOPED_TRACE(c.keyword1 + " " + c.option1 + " " + c.keyword2 + " " + c.option2);
            // *OQCLC is in none of the groups above, so its option is not looked up when it stands
            // first, as with DUD1100 below. The second half of such a constraint is still checked.
            if (c.keyword1 != "*OQCLC") {
                EXPECT_TRUE(known(c.keyword1, c.option1));
            }
            EXPECT_TRUE(known(c.keyword2, c.option2));
        }
        const SorterStapler* sorter = press.model.sorter_stapler;
        const std::set<std::string> bins = names_of(data.output_bins);
        // The SRT bin and the model's sorter must come together: a bin without a sorter fails just
        // as a sorter without its bin does.
        EXPECT_EQ(bins.count("SRT"), sorter != nullptr ? 1u : 0u);
        if (sorter != nullptr) {
            EXPECT_EQ(bins.count(platform::to_utf8(sorter->custom_size_bin)), 1u);
        }
    }
    auto dud = test_support::ppd_info(
        test_support::read_file(test_support::press_ppd_source("DUD11x0.ppd")));
    // The loop above proves only that the names exist. These three pairs check that the
    // constraints themselves are found when asked for by keyword and option.
    EXPECT_TRUE(dud->IsConstrained("*OQCLC", "DUD1100", "*PageSize", "TabloidExtraE"));
    EXPECT_TRUE(dud->IsConstrained("*InputSlot", "Tray1", "*PageSize", "SRA3"));
    EXPECT_TRUE(dud->IsConstrained("*Duplex", "DuplexTumble", "*InputSlot", "Manual"));
}

} // namespace
