// Real printers' PPD files as Debian ships them (the hp-ppd package, which
// scripts/install-deps.sh installs): what a print shop hands such a server.
// Multi-line invocations, tabs and trailing blanks, queries, JCL and font
// lines all pass through the reader; a few known values are checked.

#include "PPDFixture.h"

#include "core/PPDOptionCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Checks the PPD reader against printer files installed on the machine instead of text held in the
// tests. Three tests load one file each through outside_ppd and ask the resulting information
// object for known counts, names, codes and constraints. The last test walks the whole folder and
// looks at the parsed data directly. All of them need the package in this folder and fail when it
// is absent.
const std::filesystem::path hp_folder = "/usr/share/ppd/hp-ppd/HP";

// Uses EXPECT because gtest's ASSERT macros need a function returning void; after a missing file
// is reported, the read below still runs. The false lets the pointer take over the new object's
// first reference without adding another.
InterfacePtr<test_support::PPDObject> outside_ppd(const std::string& name) {
    const std::filesystem::path path = hp_folder / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path))
        << path << " is missing: run scripts/install-deps.sh";
    return InterfacePtr<test_support::PPDObject>(
        new test_support::PPDObject(read_ppd_file(path.wstring())), false);
}

TEST(OutsidePPD, LaserJet5000) {
    auto ppd = outside_ppd("HP_LaserJet_5000_Series.ppd");
    const PPDData& data = ppd->get_data();
    EXPECT_EQ(data.header, (PPDHeader{"", "", "HP5000_6.PPD", "HP LaserJet 5000 Series",
                                      "HP LaserJet 5000 Series PS"}));

    EXPECT_EQ(ppd->GetPageSizeCount(), 20);
    EXPECT_STREQ(ppd->GetPageSizeName(ppd->GetDefaultPageSize()), "Letter");
    // An invocation value keeps its line break and indentation, so the expected text begins with a
    // newline and two blanks.
    EXPECT_STREQ(ppd->GetPageSizeCode(0),
                 "\n  <</PageSize [612 792] /ImagingBBox null>> setpagedevice");
    double width = 0, height = 0;
    ppd->GetPaperDimension(ppd->FindPageSize("A3"), &width, &height);
    EXPECT_EQ(width, 842);
    EXPECT_EQ(height, 1191);
    double area[4] = {};
    // The four numbers are the left, bottom, right and top edges in points, not a width and
    // height.
    ppd->GetImageableArea(ppd->FindPageSize("A4"), &area[0], &area[1], &area[2], &area[3]);
    EXPECT_EQ(std::vector<double>(area, area + 4),
              (std::vector<double>{13.44, 12.06, 581.76, 829.74}));
    // The name carries points and the text inches: 12 x 72 = 864 and 18.5 x 72 = 1332.
    EXPECT_STREQ(ppd->GetPageSizeText(ppd->FindPageSize("w864h1332")), L"11x17 (Oversize 12x18.5)");

    EXPECT_EQ(ppd->GetInputSlotCount(), 5);
    EXPECT_STREQ(ppd->GetInputSlotName(ppd->GetDefaultInputSlot()), "Middle");
    // The blank before the text is part of the file's translation and is not trimmed.
    EXPECT_STREQ(ppd->GetInputSlotText(0), L" Tray 1");
    EXPECT_EQ(get_input_slot_media_position(*ppd.get(), "LargeCapacity"), 4);
    EXPECT_EQ(get_input_slot_media_position(*ppd.get(), "ManualFeed"), 3);
    EXPECT_EQ(ppd->GetMediaTypeCount(), 13);
    EXPECT_EQ(get_media_class(*ppd.get(), "Plain"), "");

    // No *Resolution: the file's default (none) stands in.
    EXPECT_EQ(ppd->GetResolutionCount(), 1);
    EXPECT_STREQ(ppd->GetResolutionText(0), L"");

    EXPECT_EQ(ppd->GetInstallableOptionCount(), 5);
    // The default is an index into the option's choices. FindInstallableOption takes the keyword
    // without its asterisk, whereas IsConstrained below needs it.
    EXPECT_EQ(ppd->GetInstallableOptionDefault(ppd->FindInstallableOption("Option1")), 1);
    EXPECT_STREQ(ppd->GetInstallableOptionText(ppd->FindInstallableOption("InstalledMemory")),
                 L"Total Printer Memory");
    EXPECT_EQ(ppd->GetInstallableOptionDefault(ppd->FindInstallableOption("InstalledMemory")), 0);
    EXPECT_TRUE(ppd->IsConstrained("*Option1", "False", "*InputSlot", "Lower"));
    EXPECT_TRUE(ppd->IsConstrained("*InputSlot", "LargeCapacity", "*MediaType", "Transparency"));
    EXPECT_TRUE(ppd->IsConstrained("*PageSize", "Env10", "*InputSlot", "Middle"));
}

TEST(OutsidePPD, ColorLaserJet5) {
    auto ppd = outside_ppd("HP_ColorLaserJet_5-5M.ppd");
    EXPECT_STREQ(ppd->GetProduct(), "HP ColorLaserJet 5/5M");
    EXPECT_EQ(ppd->GetColorModelCount(), 2);
    EXPECT_EQ(ppd->GetColorModelId(ppd->GetDefaultColorModel()), ppd_color_rgb);
    // Choices are described by the file's own words: this \"Yes\" selects grey, as its code shows,
    // so the text alone does not tell the colour model.
    EXPECT_STREQ(ppd->GetColorModelText(1), L"Yes");
    EXPECT_STREQ(ppd->GetColorModelCode(1),
                 "\n    <</ProcessColorModel /DeviceGray>> setpagedevice");
    double x = 0, y = 0;
    ppd->GetResolution(ppd->GetDefaultResolution(), &x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(ppd->GetInputSlotCount(), 4);
    EXPECT_STREQ(ppd->GetInputSlotName(ppd->GetDefaultInputSlot()), "Front");
    EXPECT_EQ(get_input_slot_media_position(*ppd.get(), "Rear"), 1);
    // A slot may have no media position; -1 says so, and a caller must not pass it on as a
    // position.
    EXPECT_EQ(get_input_slot_media_position(*ppd.get(), "Manual"), -1);
    EXPECT_EQ(ppd->GetOutputBinCount(), 2);
    EXPECT_STREQ(ppd->GetOutputBinName(1), "Lower");
    EXPECT_STREQ(ppd->GetOutputBinText(1), L"Lower ");
    EXPECT_EQ(ppd->GetPageSizeCount(), 6);
    EXPECT_EQ(ppd->GetInstallableOptionCount(), 2);
    EXPECT_STREQ(ppd->GetInstallableChoiceText(1, 4), L">= 68 MB RAM");
}

TEST(OutsidePPD, BusinessInkjet2500WritesItsConstraintsWithTabs) {
    auto ppd = outside_ppd("HP_Business_Inkjet_2500C_Series.ppd");
    EXPECT_STREQ(ppd->GetShortNickName(), "HP 2500C Series PS3 Printer");
    double margins[4] = {};
    ppd->GetHWMargins(&margins[0], &margins[1], &margins[2], &margins[3]);
    EXPECT_EQ(std::vector<double>(margins, margins + 4),
              (std::vector<double>{9.9, 36.0, 9.9, 8.5}));
    double x = 0, y = 0;
    ppd->GetResolution(0, &x, &y);
    EXPECT_EQ(ppd->GetResolutionCount(), 1) << "read from *DefaultResolution";
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 600);
    EXPECT_STREQ(ppd->GetInputSlotName(ppd->GetDefaultInputSlot()), "Lower");
    EXPECT_STREQ(ppd->GetInputSlotCode(0),
                 "\n\t<< /InputAttributes <</Priority [2 0 1]>> >> setpagedevice");
    EXPECT_EQ(ppd->GetPageSizeCount(), 15);
    // Tests presence, not place in the list. The name again holds points: 936 x 1368 is 13 x 19
    // inches.
    EXPECT_GE(ppd->FindPageSize("w936h1368"), 0);
    EXPECT_STREQ(ppd->GetInstallableChoiceText(0, 0), L"Standard 16MB");
    EXPECT_TRUE(ppd->IsConstrained("*PageSize", "A6", "*InputSlot", "Lower"));
    EXPECT_TRUE(ppd->IsConstrained("*InputSlot", "Lower", "*PageSize", "5x8"));
    // *PageRegion constraints are kept apart from those on *PageSize and have to be asked for
    // under their own keyword.
    EXPECT_TRUE(ppd->IsConstrained("*InputSlot", "Lower", "*PageRegion", "B5"));
}

TEST(OutsidePPD, EveryFileOfThePackageReads) {
    // Stops here because directory_iterator throws on a folder that does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(hp_folder)) << "run scripts/install-deps.sh";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(hp_folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        const PPDData data = read_ppd_file(entry.path().wstring());
        EXPECT_FALSE(data.header.pc_file_name.empty());
        EXPECT_FALSE(data.page_sizes.empty());
        for (const PPDPageSize& size : data.page_sizes)
            EXPECT_FALSE(size.code.empty()) << size.name;
        ++files;
    }
    // Pins the number of files, so an empty folder cannot pass by skipping the loop; a package
    // with more or fewer files fails here.
    EXPECT_EQ(files, 14u);
}

} // namespace
