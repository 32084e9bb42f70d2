// The printers and printer types as the interpreter sees them: sizes in
// inches from the PPD, the media classes and weights of the media codes,
// the media of an input slot, output bins, page-size matching, and the list
// views over the printer list.

#include "core/PressModel.h"
#include "core/ScopedSystemLog.h"
#include "core/StdPPDInfo.h"
#include "core/contract/IHvPSPrinterInfo.h"
#include "core/contract/IHvPSPrinterTypeInfo.h"
#include "foundation/HvObject.h"
#include "printers/PPDReader.h"
#include "rip/RipPSPrinterInfo.h"
#include "rip/RipPSPrinterList.h"
#include "rip/RipPSPrinterTypeInfo.h"
#include "rip/marks/PrintableArea.h"
#include "support/FakePrinterList.h"
#include "support/FakePrinterType.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace test_support;

// These tests drive the views the interpreter gets over printers, printer types and the printer
// list, using a PPD parsed from the text below instead of a file. A printer copy carries only the
// name of its type, so the fixture first registers a type under "Media Press" and the views then
// find it by that name. From there a slot's media name and page-size name are looked up in that
// type's PPD to give an index, a weight and a class. The list views sit on a printer source, which
// is either a table in this file or the server's printer list.
constexpr char media_ppd[] = R"ppd(*% Device Name: Media Press
*Product: "(Media Press)"
*DefaultResolution: 600dpi
*Resolution 600dpi/600 dpi: "<</HWResolution [600 600]>>"
*Resolution 1200x600dpi/1200 x 600 dpi: "<</HWResolution [1200 600]>>"
*ColorModel CMYK/Colour: "cmyk"
*DefaultInputSlot: Tray1
*InputSlot Tray1/Tray 1: "<</MediaPosition 1>>"
*InputSlot ManualFeed/Manual: "<</ManualFeed true>>"
*DefaultPageSize: Letter
*PageSize Letter/Letter: "<</PageSize [612 792] /LeadingEdge 0>>"
*PageSize LetterLEF/Letter LEF: "<</PageSize [612 792] /LeadingEdge 3>>"
*PageSize A4/A4: "<</PageSize [595 842]>>"
*PageSize Tabloid/Tabloid: "<</PageSize [792 1224] /LeadingEdge 2>>"
*PaperDimension Letter: "612.4 791.8"
*PaperDimension LetterLEF: "612.4 791.8"
*PaperDimension A4: "595 842"
*PaperDimension Tabloid: "792 1224"
*ImageableArea Letter: "18 36 594 756"
*DefaultMediaType: Glossy
*MediaType Glossy/Glossy: "<</MediaClass (Gloss) /MediaWeight 120>> setpagedevice"
*MediaType Plain/Plain: "<</MediaType (Plain)>> setpagedevice"
*MediaType Glossy2/Glossy 2: "<</MediaClass (Gloss)>> setpagedevice"
*MediaType Matte/Matte: "<</MediaWeight 90.5 /MediaClass (Matte)>> setpagedevice"
*MediaType Long/Long: "<</MediaClass (ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789)>> setpagedevice"
*DefaultOutputBin: Upper
*OutputBin Upper/Upper: "up"
*OutputBin FaceDownStacker/Face down: "down"
*HWMargins: 9 18 27 36
)ppd";

// A printer type over the PPD above, answering the leading edge from the
// page size's code as the server's printer types do.
class MediaPressType : public FakePrinterType {
public:
    // The base class is built from another PPD on disk, but get_ppd_info and get_leading_edge
    // answer from the text given here. Passing false lets the pointer take over the new object's
    // first reference instead of adding one.
    explicit MediaPressType(const char* text = media_ppd)
        : FakePrinterType(read_test_ppd(test_ppd_path("SimplePress.ppd"))),
          ppd_(new HvObject<StdPPDInfo>(parse_ppd(text)), false) {}

    std::wstring get_device_name() override { return L"Media Press"; }
    InterfacePtr<IHvPPDInfo> get_ppd_info() override {
        return InterfacePtr<IHvPPDInfo>(ppd_.get());
    }
    // Finds the page size by name and reads the number after "/LeadingEdge" in its code. LetterLEF
    // ends in "/LeadingEdge 3>>" and gives 3. A4 has no such key and gives 0, as does a name the
    // PPD doesn't list. The name is narrowed character by character, so only plain ASCII names can
    // match.
    int32_t get_leading_edge(const std::wstring& page_size) override {
        const int32_t index =
            ppd_->FindPageSize(std::string(page_size.begin(), page_size.end()).c_str());
        // An unknown name has a negative index, which must not reach GetPageSizeCode.
        const char* code = index >= 0 ? ppd_->GetPageSizeCode(index) : nullptr;
        const char* key = code != nullptr ? std::strstr(code, "/LeadingEdge") : nullptr;
        // atoi skips the blank after the key and stops at the first non-digit, so the closing ">>"
        // does no harm.
        return key != nullptr ? std::atoi(key + std::strlen("/LeadingEdge")) : 0;
    }

private:
    InterfacePtr<HvObject<StdPPDInfo>> ppd_;
};

// A printer source backed by a map. The map is ordered by id, so the ids are handed out in
// ascending order whatever the order of insertion, and the tests can rely on list positions.
class TablePrinterSource : public IPSPrinterSource {
public:
    std::map<int32_t, PSPrinterCopy> printers;
    bool get_printer_ids(std::vector<int32_t>& ids) override {
        for (const auto& entry : printers)
            ids.push_back(entry.first);
        return true;
    }
    bool copy_printer(int32_t id, PSPrinterCopy& printer) override {
        const auto found = printers.find(id);
        // An unknown id leaves the caller's copy untouched.
        if (found == printers.end())
            return false;
        printer = found->second;
        return true;
    }
};

// Members are built in the order written and destroyed in reverse. The type must be registered
// before type_info is made from it, and types, which takes ownership of the type, must outlive
// both.
struct PrinterViewsFixture : ::testing::Test {
    FakePrinterTypes types;
    MediaPressType& type =
        static_cast<MediaPressType&>(types.add(std::make_unique<MediaPressType>()));
    InterfacePtr<IHvPSPrinterTypeInfo> type_info{new HvObject<RipPSPrinterTypeInfo>(type), false};

    // Slot 0, Tray1, holds Glossy on LetterLEF; slot 1, ManualFeed, holds Matte on Folio. Folio is
    // deliberately a size the PPD doesn't list. The entries of both vectors go by slot index.
    static PSPrinterCopy press_printer() {
        PSPrinterCopy printer;
        printer.type_name = L"Media Press";
        printer.slot_media_types = {L"Glossy", L"Matte"};
        printer.slot_page_sizes = {L"LetterLEF", L"Folio"};
        return printer;
    }
    InterfacePtr<IHvPSPrinterInfo> printer_view(PSPrinterCopy printer = press_printer()) {
        return InterfacePtr<IHvPSPrinterInfo>(new HvObject<RipPSPrinterInfo>(std::move(printer)),
                                              false);
    }
};

// Counts follow the PPD's entries: two resolutions, four page sizes, two slots and two bins. A
// resolution named with two numbers keeps them apart, so entry 1 gives 1200 by 600.
TEST_F(PrinterViewsFixture, TypeFactsComeFromThePPD) {
    EXPECT_STREQ(type_info->GetDeviceName(), "Media Press");
    EXPECT_STREQ(type_info->GetProduct(), "Media Press");
    EXPECT_EQ(type_info->GetResolutionCount(), 2);
    double x = 0, y = 0;
    type_info->GetResolution(1, &x, &y);
    EXPECT_EQ(x, 1200);
    EXPECT_EQ(y, 600);
    EXPECT_EQ(type_info->GetPageSizeCount(), 4);
    EXPECT_EQ(type_info->GetPageSizeCount2(), 4);
    EXPECT_EQ(type_info->GetPageSizeCount3(), 4);
    EXPECT_EQ(type_info->Identity1(7), 7);
    EXPECT_EQ(type_info->Identity2(-3), -3);
    EXPECT_TRUE(type_info->HasCMYK());
    EXPECT_FALSE(type_info->HasGray());
    EXPECT_FALSE(type_info->Reserved1());
    EXPECT_EQ(type_info->GetInputSlotCount(), 2);
    EXPECT_EQ(type_info->GetOutputBinCount(), 2);
    EXPECT_TRUE(type_info->Negate(false));
    EXPECT_FALSE(type_info->Negate(true));
}

// The fixture makes type_info before either model is set, and the same view gives both tags, so
// the tag has to be looked up at each call and not kept from construction.
TEST_F(PrinterViewsFixture, ProductTagOfEachPressModel) {
    {
        // The inner block ends the first model before the second one starts, so the two scopes
        // don't overlap.
        ScopedPressModel model(didav_dud_11x0_model());
        EXPECT_STREQ(type_info->GetProductTag(), "TR-482-016");
    }
    ScopedPressModel model(reved_redorudar_12_model());
    EXPECT_STREQ(type_info->GetProductTag(), "TR-482-015");
}

TEST_F(PrinterViewsFixture, PageSizesInInchesWithTheirFeed) {
    struct Case {
        int32_t index;
        double width, height, imageable_width, imageable_height, left, top;
        bool long_edge, reversed;
    };
    const Case cases[] = {
        {0, 612.4 / 72, 791.8 / 72, 576.0 / 72, 720.0 / 72, 18.0 / 72, (791.8 - 756) / 72, false,
         false},
        {1, 612.4 / 72, 791.8 / 72, 0, 0, 0, 791.8 / 72, true, true},
        {2, 595.0 / 72, 842.0 / 72, 0, 0, 0, 842.0 / 72, false, false},
        {3, 792.0 / 72, 1224.0 / 72, 0, 0, 0, 1224.0 / 72, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        double w = -1, h = -1, iw = -1, ih = -1, left = -1, top = -1;
        // Each flag starts as the opposite of what is expected, so an output that is never written
        // fails the test.
        bool long_edge = !c.long_edge, reversed = !c.reversed;
        type_info->GetPageSizeInfo(c.index, &w, &h, &iw, &ih, &left, &top, &long_edge, &reversed,
                                   nullptr);
        EXPECT_DOUBLE_EQ(w, c.width);
        EXPECT_DOUBLE_EQ(h, c.height);
        EXPECT_DOUBLE_EQ(iw, c.imageable_width);
        EXPECT_DOUBLE_EQ(ih, c.imageable_height);
        EXPECT_DOUBLE_EQ(left, c.left);
        EXPECT_DOUBLE_EQ(top, c.top);
        EXPECT_EQ(long_edge, c.long_edge);
        EXPECT_EQ(reversed, c.reversed);
    }
    // Every output may be null.
    type_info->GetPageSizeInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

// The margins 9 18 27 36 are taken as left, bottom, right, top. A 10 by 12 inch sheet loses 36
// points across and 54 down, leaving 9.5 by 11.25 inches, with the area starting 0.125 inch from
// the left and 0.5 inch from the top. The third argument, 1, gives long edge without reversal, the
// combination the PPD's own sizes don't cover.
TEST_F(PrinterViewsFixture, CustomSizesLoseTheHardwareMargins) {
    double iw = 0, ih = 0, left = 0, top = 0;
    bool long_edge = false, reversed = true;
    type_info->GetCustomPageSizeInfo(10, 12, 1, &iw, &ih, &left, &top, &long_edge, &reversed);
    EXPECT_DOUBLE_EQ(iw, 10 - 9.0 / 72 - 27.0 / 72);
    EXPECT_DOUBLE_EQ(ih, 12 - 18.0 / 72 - 36.0 / 72);
    EXPECT_DOUBLE_EQ(left, 9.0 / 72);
    EXPECT_DOUBLE_EQ(top, 36.0 / 72);
    EXPECT_TRUE(long_edge);
    EXPECT_FALSE(reversed);
}

// Five media types give four classes, because Glossy2 repeats Gloss. Plain has no MediaClass and
// contributes the empty class at index 1. An index out of range also answers an empty string, so
// only the count tells the two apart. The last name has 36 characters and is cut to 32.
TEST_F(PrinterViewsFixture, MediaClassesOnceEachInOrderOfFirstAppearance) {
    ASSERT_EQ(type_info->GetMediaClassCount(), 4);
    EXPECT_STREQ(type_info->GetMediaClass(0), "Gloss");
    EXPECT_STREQ(type_info->GetMediaClass(1), "");
    EXPECT_STREQ(type_info->GetMediaClass(2), "Matte");
    EXPECT_STREQ(type_info->GetMediaClass(3), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_STREQ(type_info->GetMediaClass(4), "");
    EXPECT_STREQ(type_info->GetMediaClass(-1), "");
}

// Letter and LetterLEF have the same dimensions, so the wanted feed decides between index 0 and 1.
// 612 matches the 612.4 of the PPD, while 610 is 2.4 points away and fails. The feed is only a
// preference: A4 exists for the short edge alone and is still found when the long edge is wanted.
TEST_F(PrinterViewsFixture, MatchingAPageSizeWithinOnePoint) {
    struct Case {
        const char* name;
        double width, height;
        bool long_edge;
        int32_t index;
    };
    const Case cases[] = {
        {"long edge wanted", 612, 792, true, 1},
        {"short edge wanted", 612, 792, false, 0},
        {"two points off", 610, 792, true, -1},
        {"only in the other orientation", 595, 842, true, 2},
        {"no such size", 100, 100, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_page_size_index(*type_info.get(), c.width, c.height, c.long_edge), c.index);
    }
}

TEST_F(PrinterViewsFixture, MediaOfAnInputSlot) {
    auto printer = printer_view();
    int32_t size_index = -5, c = 0;
    bool a = true, b = true, d = true;
    double weight = -1;
    // The filler has no early terminator, so "Gloss" compares equal only if its ending zero is
    // written too.
    char media_class[8] = "xxxxxxx";
    // Slot 0 resolves LetterLEF to page size 1 and Glossy to weight 120 and class Gloss.
    ASSERT_TRUE(
        printer->GetMediaInfo(0, &size_index, &a, 0, &weight, &b, 0, media_class, 8, &c, &d));
    EXPECT_EQ(size_index, 1);
    EXPECT_DOUBLE_EQ(weight, 120.0);
    EXPECT_STREQ(media_class, "Gloss");
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(d);

    // The manual slot answers false and leaves every output as it was.
    PSPrinterCopy manual = press_printer();
    manual.slot_media_types = {L"Glossy", L"Matte"};
    size_index = -5;
    weight = -1;
    EXPECT_FALSE(printer_view(manual)->GetMediaInfo(1, &size_index, nullptr, 0, &weight, nullptr, 0,
                                                    nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(size_index, -5);
    EXPECT_EQ(weight, -1);

    // A slot without a media type answers false too.
    EXPECT_FALSE(printer->GetMediaInfo(2, &size_index, nullptr, 0, &weight, nullptr, 0, nullptr, 0,
                                       nullptr, nullptr));
    EXPECT_EQ(size_index, -5);
}

// Names missing from the PPD don't make the call fail. The size index becomes -1, the weight 0 and
// the class empty, so a caller must check the index even after a true answer.
TEST_F(PrinterViewsFixture, UnlistedPageSizeAndMediaType) {
    PSPrinterCopy odd = press_printer();
    odd.slot_media_types = {L"Vellum"};
    odd.slot_page_sizes = {L"Folio"};
    int32_t size_index = 0;
    double weight = -1;
    char media_class[4] = "abc";
    ASSERT_TRUE(printer_view(odd)->GetMediaInfo(0, &size_index, nullptr, 0, &weight, nullptr, 0,
                                                media_class, 4, nullptr, nullptr));
    EXPECT_EQ(size_index, -1);
    EXPECT_EQ(weight, 0);
    EXPECT_STREQ(media_class, "");
}

// The length includes the terminator: 6 leaves room for five characters, so "FaceDownStacker"
// becomes "FaceD" while "Upper" just fits. The last two outputs may be null.
TEST_F(PrinterViewsFixture, OutputBinNamesAreCutToTheBuffer) {
    auto printer = printer_view();
    char name[6] = {};
    int32_t a = 0;
    bool b = true;
    printer->GetOutputBin(1, name, 6, &a, &b);
    EXPECT_STREQ(name, "FaceD");
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(b);
    printer->GetOutputBin(0, name, 6, nullptr, nullptr);
    EXPECT_STREQ(name, "Upper");
}

TEST_F(PrinterViewsFixture, PrinterTypeAndDuplexingOfAPrinter) {
    auto instance = InterfacePtr<FakePrinter>(new HvObject<FakePrinter>(), false);
    PSPrinterCopy printer = press_printer();
    printer.instance = InterfacePtr<IHvPrinter>(instance.get());
    auto view = printer_view(printer);
    EXPECT_FALSE(view->DoesDuplexing());
    // The feature changes after the view was made and the view reports it, so duplexing is asked
    // of the shared instance at each call.
    instance->set_feature(HvDoesDuplexing, 1);
    EXPECT_TRUE(view->DoesDuplexing());

    auto type_view = view->GetPrinterType();
    ASSERT_TRUE(type_view);
    EXPECT_STREQ(type_view->GetDeviceName(), "Media Press");

    // A printer whose type isn't registered still has a view, but that view has no type and can't
    // answer for its media.
    PSPrinterCopy unknown = press_printer();
    unknown.type_name = L"Gone Press";
    EXPECT_FALSE(printer_view(unknown)->GetPrinterType());
    EXPECT_FALSE(printer_view(unknown)->GetMediaInfo(0, nullptr, nullptr, 0, nullptr, nullptr, 0,
                                                     nullptr, 0, nullptr, nullptr));
}

// Ids 7 and 9 become positions 0 and 1. The type count includes names with no registered type, so
// GetPrinterType can answer null for an index below the count. A printer of such a type is still
// returned. Indexes outside the range answer null.
TEST_F(PrinterViewsFixture, ListOfTypesAndPrinters) {
    auto source = std::make_shared<TablePrinterSource>();
    source->printers[7] = press_printer();
    PSPrinterCopy gone = press_printer();
    gone.type_name = L"Gone Press";
    source->printers[9] = gone;
    auto* list = new HvObject<RipPSPrinterList>(
        std::vector<std::wstring>{L"Media Press", L"Gone Press"}, source);

    EXPECT_EQ(list->GetPrinterTypeCount(), 2);
    ASSERT_TRUE(list->GetPrinterType(0));
    EXPECT_FALSE(list->GetPrinterType(1));
    EXPECT_FALSE(list->GetPrinterType(2));
    EXPECT_FALSE(list->GetPrinterType(-1));

    EXPECT_EQ(list->GetPrinterCount(), 2);
    ASSERT_TRUE(list->GetPrinter(0));
    EXPECT_TRUE(list->GetPrinter(1));
    EXPECT_FALSE(list->GetPrinter(2));
    list->Release();
}

// Made without arguments, the list takes the names of the types registered at that moment.
// ProofPress is added afterwards, so the count stays at 1.
TEST_F(PrinterViewsFixture, TypeNamesAreTakenWhenTheListIsMade) {
    auto* list = new HvObject<RipPSPrinterList>();
    types.add(std::make_unique<FakePrinterType>(read_test_ppd(test_ppd_path("ProofPress.ppd"))));
    EXPECT_EQ(list->GetPrinterTypeCount(), 1);
    list->Release();
}

// The interpreter's view of a printer of the server's list answers the
// media and page size loaded in its slots.
TEST_F(PrinterViewsFixture, TheServerSourceAnswersSlotMediaFromThePrinterList) {
    // The list is made before any printer list exists, so its source has to find the printer list
    // when it is asked, not when it is built.
    auto* list =
        new HvObject<RipPSPrinterList>(std::vector<std::wstring>{}, server_printer_source());
    {
        FakePrinterList printers;
        printers.add(3, PrinterNames{L"Press A", L"plug-in", L"Media Press"});
        // Slot 1 has a page size but an empty media name, which counts as no media.
        printers.set_slots(3, PrinterSlots{{L"Glossy", L""}, {L"LetterLEF", L"Folio"}});
        auto printer = list->GetPrinter(0);
        ASSERT_TRUE(printer);
        int32_t size_index = -5;
        double weight = -1;
        char media_class[8] = {};
        ASSERT_TRUE(printer->GetMediaInfo(0, &size_index, nullptr, 0, &weight, nullptr, 0,
                                          media_class, 8, nullptr, nullptr));
        EXPECT_EQ(size_index, 1);
        EXPECT_DOUBLE_EQ(weight, 120.0);
        EXPECT_STREQ(media_class, "Gloss");
        EXPECT_FALSE(printer->GetMediaInfo(1, &size_index, nullptr, 0, &weight, nullptr, 0, nullptr,
                                           0, nullptr, nullptr))
            << "no media loaded there";
    }
    list->Release();
}

// One list object serves both halves: with no printer list the count is 0, and once one exists the
// same object sees its printers. Both GetPrinterCount and GetPrinter log the error when the list
// is absent, so each call is followed by its own check.
TEST(ServerPrinterSource, ReadsThePrinterListAndReportsItsAbsence) {
    auto* list =
        new HvObject<RipPSPrinterList>(std::vector<std::wstring>{}, server_printer_source());
    {
        ScopedSystemLog log;
        EXPECT_EQ(list->GetPrinterCount(), 0);
        log.expect_error_line(L"Initializer Error: \"Printer List\" pointer is NULL.");
        EXPECT_FALSE(list->GetPrinter(0));
        log.expect_error_line(L"Initializer Error: \"Printer List\" pointer is NULL.");
    }
    {
        FakePrinterList printers;
        auto instance = InterfacePtr<FakePrinter>(new HvObject<FakePrinter>(), false);
        instance->set_feature(HvDoesDuplexing, 1);
        printers.add(3, PrinterNames{L"Press A", L"plug-in", L"Media Press"}, instance);
        printers.add(4, PrinterNames{L"Press B", L"plug-in", L"Media Press"});
        EXPECT_EQ(list->GetPrinterCount(), 2);
        auto first = list->GetPrinter(0);
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->DoesDuplexing());
        // The printer stays registered but can no longer be copied, and the list answers null for
        // its position.
        printers.break_printer(4);
        EXPECT_FALSE(list->GetPrinter(1));
    }
    list->Release();
}

} // namespace
