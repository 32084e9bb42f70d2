// The page device record: its defaults, the copy of another page device
// through all 60 getters, the placement codes, and the job's page device
// built for each press model's PPD, read back slot by slot.

#include "core/PressModel.h"
#include "core/StdPPDInfo.h"
#include "foundation/HvObject.h"
#include "printers/PPDReader.h"
#include "rip/JobPageDevice.h"
#include "rip/StdPSCommand.h"
#include "support/FakeJobInfo.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace {

using test_support::FakeJobInfo;

// Each getter of the interface by its slot, its value as text.
std::string slot_text(IHvPSPageDevice& d, int slot) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    // The g format drops trailing zeros and keeps six significant digits, so 612.0 becomes "612"
    // and 0.5 stays "0.5". Whole numbers pass through it as doubles, and one of more than six
    // digits would come out rounded, with an exponent.
    auto n = [](double v) { return fmt::format("{:g}", v); };
    // Joins the items with commas, as in "Cyan,PANTONE 185". A count of zero gives an empty string
    // and asks for no item.
    auto list = [](int32_t count, const std::function<const char*(int32_t)>& item) {
        std::string text;
        for (int32_t i = 0; i < count; ++i)
            text += (i ? "," : "") + std::string(item(i));
        return text;
    };
    // The slots handled here run from 3 to 64. The numbers in the GetValue names are two below
    // their slots: GetValue20 is slot 22 and GetValue60 is slot 62. The expected values in the
    // tests are keyed by slot, not by the number in the name.
    switch (slot) {
    case 3:
        return n(d.GetPageWidth());
    case 4:
        return n(d.GetPageHeight());
    case 5:
        return n(d.GetMediaWeight());
    case 6:
        return d.GetMediaClass();
    case 7:
        return n(d.GetLeadingEdge());
    case 8:
        return b(d.IsManualFeed());
    case 9:
        return b(d.IsNoInputSlot());
    case 10:
        return n(d.GetInputSlotIndex());
    case 11:
        return n(d.GetMediaPosition());
    case 12:
        return n(d.GetResolutionX());
    case 13:
        return n(d.GetResolutionY());
    case 14:
        return b(d.IsDuplex());
    case 15:
        return b(d.IsTumble());
    case 16:
        return d.GetDeviceName();
    case 17:
        return d.GetOutputBin();
    case 18:
        return n(d.GetCopies());
    case 19:
        return b(d.GetCollate());
    case 20:
        return b(d.GetReverseOrder());
    case 21:
        return d.GetProcessColorModel();
    case 22:
        return b(d.GetValue20());
    case 23:
        return n(d.GetList21Count());
    case 24:
        // A list takes two slots, one for its count and one for its items; slots 25 and 26 work
        // the same way for the separations.
        return list(d.GetList21Count(), [&](int32_t i) { return d.GetList21Item(i); });
    case 25:
        return n(d.GetSeparationCount());
    case 26:
        return list(d.GetSeparationCount(), [&](int32_t i) { return d.GetSeparationName(i); });
    case 27:
        return n(d.GetValue25());
    case 28:
        return d.GetColorPath();
    case 29:
        return d.GetColorTargetAdjustment();
    case 30:
        return d.GetTargetProfile();
    case 31:
        return d.GetValue29();
    case 32:
        return d.GetPaperProfile();
    case 33:
        return d.GetCMYKSourceProfile();
    case 34:
        return d.GetValue32();
    case 35:
        return d.GetColorTargetAdjustment2();
    case 36:
        return d.GetRGBSpaceKey();
    case 37:
        return b(d.GetValue35());
    case 38:
        return d.GetRenderingIntent();
    case 39:
        return b(d.IsPreSeparated());
    case 40:
        return b(d.GetValue38());
    case 41:
        return b(d.GetValue39());
    case 42:
        return b(d.GetValue40());
    case 43:
        return n(d.GetAntiAliasingLevel());
    case 44:
        return n(d.GetValue42());
    case 45:
        return b(d.GetValue43());
    case 46:
        return b(d.GetValue44());
    case 47:
        return b(d.GetRecombineSeparations());
    case 48:
        return b(d.GetValue46());
    case 49:
        return d.GetCMYKControlScale();
    case 50:
        return d.GetGrayControlScale();
    case 51:
        return b(d.GetPrintJobSlug());
    case 52:
        return n(d.GetJobSlugContents());
    case 53:
        return n(d.GetPlacementCode());
    case 54:
        return b(d.GetApprovedColorSettings());
    case 55:
        return n(d.GetRotation());
    case 56:
        return n(d.GetMarkPosition());
    case 57:
        return b(d.GetValue55());
    case 58:
        return b(d.GetValue56());
    case 59:
        return n(d.GetStaple());
    case 60:
        return d.GetStaplePosition();
    case 61:
        return n(d.GetValue59());
    case 62:
        return n(d.GetValue60());
    case 63: {
        HvPagePlacement p;
        d.GetPagePlacement(&p);
        // The whole placement becomes one line of text, so a single comparison covers the turn,
        // the scale, the fit flag, the four area values and the page range.
        return fmt::format("turn {} scale {:g} fit {} area {:g} {:g} {:g} {:g} pages {}-{}", p.turn,
                           p.scale, b(p.scale_to_fit), p.area[0], p.area[1], p.area[2], p.area[3],
                           p.first_page, p.last_page);
    }
    case 64: {
        // The getter writes through pointers. Starting from -1 makes a call that writes nothing
        // show as "-1 x -1", distinct from a true "0 x 0".
        double w = -1, h = -1;
        d.GetDocumentPageSize(&w, &h);
        return fmt::format("{:g} x {:g}", w, h);
    }
    }
    // Text that no expected value equals, so a wrong slot number in a test fails instead of
    // passing as an empty value.
    return "no such slot";
}

// A job with every setting the page device reads, by the slots of its view.
class PageDeviceJob : public FakeJobInfo {
public:
    // A bare pointer without a reference: the test that sets it has to keep the PPD alive while a
    // page device is being built.
    IHvPPDInfo* ppd = nullptr;
    // ".Transverse" does not swap the sides in the record: this size still reads back as 612 by
    // 792.
    std::wstring page_size = L"Letter.Transverse", media = L"Commercial", slot = L"Tray2",
                 bin = L"FaceUp";
    std::wstring rgb_source = L"Adobe RGB (1998)";
    // These are option numbers of the job, not the values of the record. For example,
    // anti_aliasing 3 is read back as level 2, intent 1 as "RelativeColorimetric" and rip_kind 4
    // as "DeviceCMYK".
    int32_t duplex = 0, anti_aliasing = 3, rip_kind = 4, colour_mode = 1, intent = 1, staple = 2;
    // Here rotation 3 ends up as 270 degrees in slot 55 and placement 7 as code 221 in slot 53,
    // while mark_position and copies are carried over as they are.
    int32_t rotation = 3, mark_position = 5, placement = 7, copies = 3;
    bool manual = false, no_slot = false, slug = true, recombine = false, pre_separated = true;

    // Copies at most length - 1 characters and then ends the text, so "Warm" in a buffer of 4
    // becomes "War". The length must be at least 1, because with 0 the subtraction would turn into
    // a huge unsigned limit.
    static void put(const std::wstring& text, wchar_t* buffer, int32_t length) {
        const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = L'\0';
    }

    IHvPPDInfo* GetPPDInfo() override { return ppd; }
    // The pointer leads into the job's own string, so it holds only until page_size is changed or
    // the job goes.
    const wchar_t* GetPageSize() override { return page_size.c_str(); }
    void GetMedia(wchar_t* b, int32_t n) override { put(media, b, n); }
    const wchar_t* GetInputSlot() override { return slot.c_str(); }
    bool IsManualFeed() override { return manual; }
    bool GetNoInputSlot() override { return no_slot; }
    int32_t GetDuplexing() override { return duplex; }
    int32_t GetAntiAliasing() override { return anti_aliasing; }
    // The resolution before anti-aliasing. With option 3 the record shows three times these
    // figures: 1800 by 900 instead of 600 by 300.
    double GetResolutionX() override { return 600; }
    double GetResolutionY() override { return 300; }
    void GetOutputBin(wchar_t* b, int32_t n) override { put(bin, b, n); }
    int32_t GetCopies() override { return copies; }
    bool GetCollate() override { return true; }
    bool GetReverseOrder() override { return true; }
    int32_t GetStapling() override { return staple; }
    int32_t GetRIPKind() override { return rip_kind; }
    // This flag is what the record gives back as IsPreSeparated, slot 39.
    bool GetConverterFlag() override { return pre_separated; }
    const wchar_t* GetRGBSource() override { return rgb_source.c_str(); }
    int32_t GetColorMode() override { return colour_mode; }
    // The profile getters of the job and of the record do not pair up by name. This text reaches
    // GetCMYKSourceProfile, slot 33, and only for separations; "Press.icc" from GetCMYKSource
    // reaches GetTargetProfile, slot 30, and "Paper.icc" reaches GetPaperProfile, slot 32.
    void GetCMYKLink(wchar_t* b, int32_t n) override { put(L"CMYK source.icc", b, n); }
    void GetCMYKSource(wchar_t* b, int32_t n) override { put(L"Press.icc", b, n); }
    void GetDestinationProfile(wchar_t* b, int32_t n) override { put(L"Paper.icc", b, n); }
    int32_t GetRenderingIntent() override { return intent; }
    // One job setting fills two slots of the record, 29 and 35.
    void GetColorAdjustmentFile(wchar_t* b, int32_t n) override { put(L"Warm", b, n); }
    bool GetProofMarkApplies() override { return true; }
    bool GetRecombineSeparations() override { return recombine; }
    void GetColorPathText(wchar_t* b, int32_t n) override { put(L"Press via Paper", b, n); }
    // Counts quarter turns: 3 becomes 270 degrees in slot 55.
    int32_t GetProofMarkSetting1() override { return rotation; }
    int32_t GetProofMarkSetting2() override { return mark_position; }
    bool GetJobSlug() override { return slug; }
    void GetGrayControlScale(wchar_t* b, int32_t n) override { put(L"Grey Scale", b, n); }
    void GetCMYKControlScale(wchar_t* b, int32_t n) override { put(L"CMYK Scale", b, n); }
    // The placement option from 0 to 8, which placement_code turns into the code of slot 53.
    int32_t GetSlugSetting2() override { return placement; }
    // Not the field called rotation, which goes to slot 55. This turn goes into the page placement
    // of slot 63.
    int32_t GetRotation() override { return page_turn; }
    double GetScale() override { return 0.5; }
    // When this is false, the first and last page are ignored and the placement reports pages 0-0,
    // which stands for every page.
    bool GetPageRangeFlag() override { return page_range; }
    int32_t GetFirstPage() override { return 2; }
    int32_t GetLastPage() override { return last_page; }
    int32_t page_turn = 1, last_page = 4;
    bool page_range = true;
};

// Reads the PPD file of that name from the folder set at build time. The false makes the pointer
// take over the reference the new object starts with; adding another would leave the object alive
// for good.
InterfacePtr<HvObject<StdPPDInfo>> press_ppd(const char* name) {
    const auto path = std::filesystem::path(VARONYX_PPD_DIR) / name;
    return InterfacePtr<HvObject<StdPPDInfo>>(
        new HvObject<StdPPDInfo>(read_ppd_file(path.wstring())), false);
}

// The command with the RGB spaces is declared ahead of the sources that refer to it, so it is
// destroyed after them.
struct PageDeviceFixture : ::testing::Test {
    InterfacePtr<HvObject<PageDeviceJob>> job{new HvObject<PageDeviceJob>(), false};
    InterfacePtr<HvObject<StdPSCommand>> rgb_spaces{new HvObject<StdPSCommand>("stdcmd.ps"), false};
    JobPageDeviceSources sources;

    PageDeviceFixture() {
        // The job names its RGB source by display name, "Adobe RGB (1998)", while slot 36 holds
        // the key. Without this definition there would be no key to find.
        rgb_spaces->Execute("TzDefineRGBSpace AdobeRGB Adobe RGB (1998)", nullptr, 0);
        sources.rgb_spaces = rgb_spaces.get();
        // Carried through unchanged: 0x81 is the 129 expected in slot 52.
        sources.job_slug_setup = 0x81;
    }
    // With no interpreter device given, the slots the job does not set keep the defaults of a new
    // record.
    InterfacePtr<HvObject<PSPageDevice>> build(InterfacePtr<IHvPSPageDevice> interpreter = {}) {
        return make_job_page_device(std::move(interpreter), *job.get(), sources);
    }
};

TEST(PSPageDevice, DefaultsBeforeTheCopy) {
    PSPageDevice::Values defaults;
    // The slots whose default is something other than zero, false or empty: one copy, and four
    // flags that start as true.
    const std::map<int, std::string> not_zero{
        {18, "1"}, {40, "true"}, {42, "true"}, {47, "true"}, {58, "true"}};
    InterfacePtr<HvObject<PSPageDevice>> device(new HvObject<PSPageDevice>(), false);
    // The loop stops at 62 because slots 63 and 64 come back as formatted lines, which could never
    // equal "0", "false" or an empty text.
    for (int slot = 3; slot <= 62; ++slot) {
        SCOPED_TRACE(slot);
        const std::string value = slot_text(*device.get(), slot);
        if (const auto found = not_zero.find(slot); found != not_zero.end())
            EXPECT_EQ(value, found->second);
        else
            EXPECT_TRUE(value == "0" || value == "false" || value.empty()) << value;
    }
    // Asking for an item of an empty list gives an empty string rather than null, so callers can
    // use the pointer without a check.
    EXPECT_STREQ(device->GetSeparationName(0), "");
}

TEST(PSPageDevice, CopyReadsEverySlot) {
    // The values below are assigned by position, in the order of the fields of Values. A field
    // added in the middle moves the later ones along, and this list has to follow. The four flags
    // that default to true are set to false here, since a true would not show whether they were
    // copied.
    PSPageDevice::Values v;
    // Every field different from its default.
    v = {1.5,
         2.5,
         3.5,
         "class",
         4,
         true,
         true,
         5,
         6,
         7.5,
         8.5,
         true,
         true,
         "device",
         "bin",
         9,
         true,
         true,
         "model",
         true,
         {"a", "b"},
         {"Cyan", "Spot 1"},
         10,
         "path",
         "adjust",
         "target",
         "v29",
         "paper",
         "cmyk",
         "v32",
         "adjust2",
         "rgb",
         true,
         "intent",
         true,
         false,
         true,
         false,
         11,
         12,
         true,
         true,
         false,
         true,
         "cmyk scale",
         "grey scale",
         true,
         13,
         14,
         true,
         15,
         16,
         true,
         false,
         17,
         "pos",
         18,
         19,
         HvPagePlacement{1, 0.5, true, {1, 2, 3, 4}, 5, 6},
         20.5,
         21.5};
    InterfacePtr<HvObject<PSPageDevice>> source(new HvObject<PSPageDevice>(v), false);
    InterfacePtr<HvObject<PSPageDevice>> copy(new HvObject<PSPageDevice>(), false);
    // The temporary pointer adds a reference for the length of the call. The count of one checked
    // below shows that the copy keeps none on its source.
    copy->copy_from(InterfacePtr<IHvPSPageDevice>(source.get()));
    // Compares all the fields at once, including the document page size, whereas the loop below
    // compares what the getters give out, slot by slot.
    EXPECT_TRUE(copy->values() == v);
    EXPECT_EQ(source->reference_count(), 1);
    for (int slot = 3; slot <= 64; ++slot) {
        SCOPED_TRACE(slot);
        // The names of the slots compared are in the trace, so a failure shows which getter
        // differs.
        EXPECT_EQ(slot_text(*copy.get(), slot), slot_text(*source.get(), slot));
    }
}

TEST(PSPageDevice, PlacementCodes) {
    // The index is the option. The middle digit runs 1, 2, 3 within each group of three, and the
    // last digit falls from 3 to 1 from group to group: option 7 is the second of the third group,
    // hence 221.
    const int32_t codes[] = {213, 223, 233, 212, 222, 232, 211, 221, 231};
    for (int32_t option = 0; option <= 8; ++option)
        EXPECT_EQ(placement_code(option), codes[option]) << option;
    // Options on either side of 0 to 8 give 0, which is not one of the codes, so a caller can tell
    // them apart.
    EXPECT_EQ(placement_code(-1), 0);
    EXPECT_EQ(placement_code(9), 0);
}

TEST_F(PageDeviceFixture, JobPageDeviceForEachPressModel) {
    struct Model {
        const PressModel& model;
        const char* ppd;
        const char* device_name;
    };
    const Model models[] = {{didav_dud_11x0_model(), "DUD11x0.ppd", "Didav DUD 11x0"},
                            {reved_redorudar_12_model(), "RedoRudar12.ppd", "Reved RedoRudar 12"}};
    // The interpreter's own values, which the slots it keeps carry through.
    PSPageDevice::Values own;
    // Media position, separations and value42 must come through untouched in slots 11, 25, 26 and
    // 44. The rendering intent is set to show the opposite: the job's intent 1 replaces it in slot
    // 38.
    own.media_position = 77;
    own.separation_names = {"Cyan", "PANTONE 185"};
    own.value42 = 5;
    own.rendering_intent = "Interpreter";
    for (const Model& m : models) {
        SCOPED_TRACE(m.ppd);
        // The press model is in force before the PPD is read and the page device built, and it
        // lasts until the end of the round.
        ScopedPressModel press(m.model);
        auto ppd = press_ppd(m.ppd);
        // The local pointer owns the PPD and the job only borrows it, so the job must be given the
        // new one in each round before build.
        job->ppd = ppd.get();
        auto device = build(InterfacePtr<IHvPSPageDevice>(new HvObject<PSPageDevice>(own), false));
        // Some values are worked out from the job: resolution 600 * 3 = 1800 and 300 * 3 = 900,
        // and a Letter area of 612 by 792 less 12 on each side, giving 12 12 600 780. "Tray2"
        // becomes index 1, and the media "Commercial" becomes weight 120 and class "Coated". Slot
        // 33 is empty because colour mode 1 makes no separations from a CMYK source.
        const std::map<int, std::string> slots{
            {3, "612"},
            {4, "792"},
            {5, "120"},
            {6, "Coated"},
            {7, "1"},
            {8, "false"},
            {9, "false"},
            {10, "1"},
            {11, "77"},
            {12, "1800"},
            {13, "900"},
            {14, "false"},
            {15, "false"},
            {16, m.device_name},
            {17, "FaceUp"},
            {18, "3"},
            {19, "true"},
            {20, "true"},
            {21, "DeviceCMYK"},
            {25, "2"},
            {26, "Cyan,PANTONE 185"},
            {28, "Press via Paper"},
            {29, "Warm"},
            {30, "Press.icc"},
            {32, "Paper.icc"},
            {33, ""},
            {35, "Warm"},
            {36, "AdobeRGB"},
            {38, "RelativeColorimetric"},
            {39, "true"},
            {43, "2"},
            {44, "5"},
            {47, "false"},
            {49, "CMYK Scale"},
            {50, "Grey Scale"},
            {51, "true"},
            {52, "129"},
            {53, "221"},
            {54, "true"},
            {55, "270"},
            {56, "5"},
            {59, "2"},
            {60, "SinglePortrait"},
            // Placed from the job's rotation and scale on its media's
            // imageable area; the document's own size is the interpreter's to say.
            {63, "turn 1 scale 0.5 fit false area 12 12 600 780 pages 2-4"},
            {64, "0 x 0"}};
        for (const auto& [slot, expected] : slots) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(slot_text(*device.get(), slot), expected);
        }
    }
}

TEST_F(PageDeviceFixture, JobChoicesThatChangeTheRecord) {
    auto ppd = press_ppd("DUD11x0.ppd");
    job->ppd = ppd.get();
    // A case holds a name for the trace, the change it makes to a fresh copy of the job, and the
    // slots in which that change must show.
    struct Case {
        const char* name;
        std::function<void(PageDeviceJob&)> change;
        std::map<int, std::string> slots;
    };
    // No interpreter device is given here, so a slot said to keep the interpreter's value reads as
    // its default, "0" or empty. The custom size shows that its own figures are not used: 8 by 9
    // inches would be 576 by 648 points, yet the record says 612 by 792. For A4 the area is 595 -
    // 12 = 583 by 842 - 12 = 830.
    const std::vector<Case> cases{
        {"a custom size takes page size 0's paper",
         [](PageDeviceJob& j) { j.page_size = L"Custom8.00x9.00"; },
         {{3, "612"}, {4, "792"}, {7, "0"}}},
        {"duplex turns anti-aliasing off",
         [](PageDeviceJob& j) { j.duplex = 2; },
         {{14, "true"}, {15, "true"}, {43, "0"}, {12, "600"}, {13, "300"}}},
        {"anti-aliasing option 0 counts as none",
         [](PageDeviceJob& j) { j.anti_aliasing = 0; },
         {{43, "0"}, {12, "600"}}},
        {"a grey job", [](PageDeviceJob& j) { j.rip_kind = 1; }, {{21, "DeviceGray"}}},
        {"manual feed has no slot index",
         [](PageDeviceJob& j) { j.manual = true; },
         {{8, "true"}, {10, "-1"}}},
        {"no input slot",
         [](PageDeviceJob& j) {
             // The slot's name is cleared as well as the flag being set, so that "Tray2" cannot
             // still be looked up; the index then reads -1.
             j.slot.clear();
             j.no_slot = true;
         },
         {{9, "true"}, {10, "-1"}}},
        {"separations from a CMYK source",
         [](PageDeviceJob& j) { j.colour_mode = 2; },
         {{33, "CMYK source.icc"}, {30, ""}, {32, ""}, {38, ""}}},
        {"an intent outside 0 to 3 keeps the interpreter's",
         [](PageDeviceJob& j) { j.intent = 4; },
         {{38, ""}}},
        {"staple options",
         [](PageDeviceJob& j) { j.staple = 3; },
         {{59, "2"}, {60, "DualLandscape"}}},
        {"no stapling", [](PageDeviceJob& j) { j.staple = 4; }, {{59, "0"}, {60, ""}}},
        {"options out of range keep the interpreter's",
         [](PageDeviceJob& j) {
             // One past the last quarter turn, since 3 is still accepted as 270 degrees.
             j.rotation = 4;
             j.mark_position = 9;
             // The first number past the nine placement options, for which placement_code gives 0.
             j.placement = 9;
         },
         {{55, "0"}, {56, "0"}, {53, "0"}}},
        {"placement option 0", [](PageDeviceJob& j) { j.placement = 0; }, {{53, "213"}}},
        {"an unknown RGB source", [](PageDeviceJob& j) { j.rgb_source = L"Adobe"; }, {{36, ""}}},
        {"no page range: every page",
         [](PageDeviceJob& j) { j.page_range = false; },
         {{63, "turn 1 scale 0.5 fit false area 12 12 600 780 pages 0-0"}}},
        {"a range that ends before it begins: every page",
         [](PageDeviceJob& j) { j.last_page = 1; },
         {{63, "turn 1 scale 0.5 fit false area 12 12 600 780 pages 0-0"}}},
        {"the area of the size the media-size conversion gives",
         [](PageDeviceJob& j) { j.page_size = L"A4"; },
         {{3, "595"}, {4, "842"}, {63, "turn 1 scale 0.5 fit false area 12 12 583 830 pages 2-4"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so one case's change cannot reach the next. The copy
        // carries the same borrowed PPD pointer, which the local ppd keeps alive for the whole
        // loop.
        InterfacePtr<HvObject<PageDeviceJob>> changed(new HvObject<PageDeviceJob>(*job.get()),
                                                      false);
        c.change(*changed.get());
        auto device = make_job_page_device({}, *changed.get(), sources);
        // Only the slots named by the case are compared; the others are covered by the test for
        // each press model.
        for (const auto& [slot, expected] : c.slots) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(slot_text(*device.get(), slot), expected);
        }
    }
}

TEST_F(PageDeviceFixture, WithoutAPPDThePrinterValuesStayUnset) {
    // The job's ppd is still null here. The page width stays 0 and the device name empty, because
    // both come from the PPD, while the copies come from the job itself and read 3 as usual.
    auto device = build();
    EXPECT_EQ(slot_text(*device.get(), 3), "0");
    EXPECT_EQ(slot_text(*device.get(), 16), "");
    EXPECT_EQ(slot_text(*device.get(), 18), "3");
}

} // namespace
