// The PPD information object: every slot over a parsed file, the answers of
// indices outside their lists, the constraints and the fixed answers.

#include "PPDFixture.h"

#include "platform/Unicode.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using test_support::ppd_info;

// Parses short PPD texts into information objects and compares the answers of their methods with
// literal values. This text is the common fixture; ppd_info turns it into an object, the str
// overloads render each answer as text, and check compares whole tables of them. Other tests parse
// an empty text to see what an object says without any file data. The remaining ones cover
// constraints and the arrays handed to the caller, assignment, and interface queries with their
// reference counts.
constexpr char info_ppd[] = R"ppd(*% Device Name: Info Press
*% PPD Version: 3.1
*ShortNickName: "Info"
*PCFileName: "INFO.PPD"
*Product: "(Info Press)"
*OpenGroup: InstallableOptions
*OpenUI *Tray3/Tray 3: Boolean
*DefaultTray3: False
*Tray3 True/Installed: "<<t>>"
*Tray3 False/Not Installed: ""
*CloseUI: *Tray3
*CloseGroup: InstallableOptions
*DefaultResolution: 600dpi
*Resolution 1200x600dpi/1200 x 600 dpi: "<</HWResolution [1200 600]>>"
*Resolution 600dpi/600 dpi: "<</HWResolution [600 600]>>"
*DefaultColorModel: RGB
*ColorModel CMYK/Colour: "cmyk"
*ColorModel RGB/RGB: "rgb"
*DefaultInputSlot: Tray2
*InputSlot Tray1/Tray 1: "<</MediaPosition 1>>"
*InputSlot Tray2/Tray 2: "<</MediaPosition 2>>"
*InputSlot Manual/Manual: "<</ManualFeed true>>"
*DefaultPageSize: A4
*PageSize Letter/Letter: "<</PageSize [612 792]>>"
*PageSize A4/A4: "<</PageSize [595 842]>>"
*PageRegion A4/A4: "region"
*PaperDimension Letter: "612 792"
*PaperDimension A4: "595 842"
*ImageableArea A4: "12 12 583 830"
*%OslPaperSizeInfo A4:Family=ISO,Family=Other
*DefaultMediaType: Film
*MediaType Plain/Plain: "plain"
*MediaType Film/Film: "film"
*DefaultOutputBin: Lower
*OutputBin Upper/Upper: "up"
*OutputBin Lower/Lower: "low"
*StapleLocation TopLeft/Top Left: "tl"
*HWMargins: 1 2 3 4
*UIConstraints: *InputSlot Manual *Duplex DuplexTumble
*UIConstraints: *InputSlot Tray1 *PageSize Letter
*UIConstraints: *InputSlot Tray1 *MediaType Film
*UIConstraints: *InputSlot Tray1 *PageSize A4
)ppd";

// Null gets a visible text of its own, because the tables must tell a null answer from an empty
// string and std::string cannot be built from a null pointer.
std::string str(const char* text) {
    return text != nullptr ? text : "(null)";
}
// Converts to UTF-8 so that wide answers fit the same table; null is caught before the conversion.
std::string str(const wchar_t* text) {
    return text != nullptr ? platform::to_utf8(text) : "(null)";
}
std::string str(int32_t value) {
    return std::to_string(value);
}
// Gives flags their own words; without this overload a bool would be promoted to an integer and
// come out as 0 or 1. A pointer to some type other than the two above would also land here and
// print \"true\" when it is not null.
std::string str(bool value) {
    return value ? "true" : "false";
}
// Prints the shortest form, so 1200.0 becomes \"1200\", which is how the tables spell whole
// numbers.
std::string str(double value) {
    return fmt::format("{}", value);
}

// One row of a table. Both sides are text, which lets numbers, flags, narrow and wide strings
// share one list. The rows are filled by position, so the order of the fields matters.
struct Answer {
    const char* slot;
    std::string got;
    std::string expected;
};

// Goes on after a mismatch, so one run shows every wrong row, each labelled with its slot. The
// answers were all fetched and copied into strings while the caller built the list, before the
// first comparison.
void check(const std::vector<Answer>& answers) {
    for (const Answer& a : answers)
        EXPECT_EQ(a.got, a.expected) << a.slot;
}

// In the fixture text each default that is set names the second entry of its list, so the default
// index is 1 throughout. A method that fell back to the first entry would answer 0 and be caught.
// StapleLocation has no default line and answers -1.
TEST(PPDInfo, AnswersTheFilesGroups) {
    auto ppd = ppd_info(info_ppd);
    double x = -1, y = -1;
    // Has to run before the table is built, since the rows for x and y copy the values at that
    // moment.
    ppd->GetResolution(0, &x, &y);
    // Lookups are exact. Tray3 is found but *Tray3 is not, tray2 does not match Tray2, and 599.9
    // does not match 600. Colour models are looked up by id rather than by position: id 3 is RGB
    // at index 1, while id 4 has no entry and gives -1. A key with several values, such as
    // Family=ISO,Family=Other, answers the first one. A valid index whose entry lacks the detail
    // gives an empty string, as Letter does for its page region.
    check({
        {"GetDeviceName", str(ppd->GetDeviceName()), "Info Press"},
        {"GetPPDVersion", str(ppd->GetPPDVersion()), "3.1"},
        {"GetPCFileName", str(ppd->GetPCFileName()), "INFO.PPD"},
        {"GetProduct", str(ppd->GetProduct()), "Info Press"},
        {"GetShortNickName", str(ppd->GetShortNickName()), "Info"},
        {"GetInstallableOptionCount", str(ppd->GetInstallableOptionCount()), "1"},
        {"GetInstallableOptionKeyword", str(ppd->GetInstallableOptionKeyword(0)), "Tray3"},
        {"GetInstallableOptionText", str(ppd->GetInstallableOptionText(0)), "Tray 3"},
        {"FindInstallableOption", str(ppd->FindInstallableOption("Tray3")), "0"},
        {"FindInstallableOption *", str(ppd->FindInstallableOption("*Tray3")), "-1"},
        {"GetInstallableOptionFlag", str(ppd->GetInstallableOptionFlag(0)), "false"},
        {"GetInstallableOptionDefault", str(ppd->GetInstallableOptionDefault(0)), "1"},
        {"GetInstallableChoiceCount", str(ppd->GetInstallableChoiceCount(0)), "2"},
        {"GetInstallableChoiceName", str(ppd->GetInstallableChoiceName(0, 1)), "False"},
        {"GetInstallableChoiceText", str(ppd->GetInstallableChoiceText(0, 0)), "Installed"},
        {"FindInstallableChoice", str(ppd->FindInstallableChoice(0, "False")), "1"},
        {"GetInstallableChoiceCode", str(ppd->GetInstallableChoiceCode(0, 0)), "<<t>>"},
        {"GetDefaultResolution", str(ppd->GetDefaultResolution()), "1"},
        {"GetResolutionCount", str(ppd->GetResolutionCount()), "2"},
        {"GetResolution x", str(x), "1200"},
        {"GetResolution y", str(y), "600"},
        {"FindResolution 600 600", str(ppd->FindResolution(600.0, 600.0)), "1"},
        {"FindResolution 600 599.9", str(ppd->FindResolution(600.0, 599.9)), "-1"},
        {"GetResolutionText", str(ppd->GetResolutionText(0)), "1200 x 600 dpi"},
        {"GetResolutionCode", str(ppd->GetResolutionCode(1)), "<</HWResolution [600 600]>>"},
        {"GetColorModelCount", str(ppd->GetColorModelCount()), "2"},
        {"GetDefaultColorModel", str(ppd->GetDefaultColorModel()), "1"},
        {"GetColorModelId", str(ppd->GetColorModelId(0)), "2"},
        {"FindColorModel RGB", str(ppd->FindColorModel(3)), "1"},
        {"FindColorModel Gray", str(ppd->FindColorModel(4)), "-1"},
        {"GetColorModelText", str(ppd->GetColorModelText(0)), "Colour"},
        {"GetColorModelCode", str(ppd->GetColorModelCode(1)), "rgb"},
        {"GetInputSlotCount", str(ppd->GetInputSlotCount()), "3"},
        {"GetDefaultInputSlot", str(ppd->GetDefaultInputSlot()), "1"},
        {"GetInputSlotName", str(ppd->GetInputSlotName(2)), "Manual"},
        {"FindInputSlot", str(ppd->FindInputSlot("Tray2")), "1"},
        {"FindInputSlot case", str(ppd->FindInputSlot("tray2")), "-1"},
        {"GetInputSlotText", str(ppd->GetInputSlotText(0)), "Tray 1"},
        {"GetInputSlotCode", str(ppd->GetInputSlotCode(1)), "<</MediaPosition 2>>"},
        {"GetPageSizeCount", str(ppd->GetPageSizeCount()), "2"},
        {"GetDefaultPageSize", str(ppd->GetDefaultPageSize()), "1"},
        {"GetPageSizeName", str(ppd->GetPageSizeName(0)), "Letter"},
        {"FindPageSize", str(ppd->FindPageSize("A4")), "1"},
        {"GetPageSizeText", str(ppd->GetPageSizeText(1)), "A4"},
        {"GetPageSizeCode", str(ppd->GetPageSizeCode(1)), "<</PageSize [595 842]>>"},
        {"GetPageSizeInfo first value", str(ppd->GetPageSizeInfo(1, "Family")), "ISO"},
        {"GetPageSizeInfo absent key", str(ppd->GetPageSizeInfo(1, "Feed")), ""},
        {"GetPageRegionCode", str(ppd->GetPageRegionCode(1)), "region"},
        {"GetPageRegionCode unset", str(ppd->GetPageRegionCode(0)), ""},
        {"GetMediaTypeCount", str(ppd->GetMediaTypeCount()), "2"},
        {"GetDefaultMediaType", str(ppd->GetDefaultMediaType()), "1"},
        {"GetMediaTypeName", str(ppd->GetMediaTypeName(0)), "Plain"},
        {"FindMediaType", str(ppd->FindMediaType("Film")), "1"},
        {"GetMediaTypeText", str(ppd->GetMediaTypeText(1)), "Film"},
        {"GetMediaTypeCode", str(ppd->GetMediaTypeCode(0)), "plain"},
        {"GetMediaTypeInfo", str(ppd->GetMediaTypeInfo(0, "Family")), ""},
        {"GetOutputBinCount", str(ppd->GetOutputBinCount()), "2"},
        {"GetDefaultOutputBin", str(ppd->GetDefaultOutputBin()), "1"},
        {"GetOutputBinName", str(ppd->GetOutputBinName(0)), "Upper"},
        {"FindOutputBin", str(ppd->FindOutputBin("Lower")), "1"},
        {"GetOutputBinText", str(ppd->GetOutputBinText(1)), "Lower"},
        {"GetOutputBinCode", str(ppd->GetOutputBinCode(0)), "up"},
        {"GetStapleLocationCount", str(ppd->GetStapleLocationCount()), "1"},
        {"GetStapleLocationName", str(ppd->GetStapleLocationName(0)), "TopLeft"},
        {"GetStapleLocationText", str(ppd->GetStapleLocationText(0)), "Top Left"},
        {"GetStapleLocationCode", str(ppd->GetStapleLocationCode(0)), "tl"},
        {"GetDefaultStapleLocation", str(ppd->GetDefaultStapleLocation()), "-1"},
        {"GetStapleLocationValue", str(ppd->GetStapleLocationValue(0)), "-1"},
        {"FindStapleLocation", str(ppd->FindStapleLocation(3)), "-1"},
        {"FindPageSize null", str(ppd->FindPageSize(nullptr)), "-1"},
    });

    // Index 1 is A4, the size that has an *ImageableArea line. The margins then overwrite the same
    // four values, so each comparison must stand directly after its own call.
    double v[4] = {-1, -1, -1, -1};
    ppd->GetImageableArea(1, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{12, 12, 583, 830}));
    ppd->GetHWMargins(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{1, 2, 3, 4}));
}

// Covers the answers callers get instead of an error when an index lies outside its list. No call
// reports failure separately, so a caller can only recognise the case by these values.
TEST(PPDInfo, IndicesOutsideTheListsGiveEmptyAnswers) {
    auto ppd = ppd_info(info_ppd);
    // The longest list is the input slots with three entries, indices 0 to 2, so 3 is just past
    // the end of it and outside all the shorter lists too. A fourth slot in the fixture text would
    // make 3 a valid index and break the table below.
    for (const int32_t i : {-1, 3, 1 << 30}) {
        SCOPED_TRACE(i);
        double x = -1, y = -1;
        ppd->GetResolution(i, &x, &y);
        // Two conventions live side by side. Names, texts and codes of installable options and
        // their choices come back as null, which a caller must test for, while the other lists
        // answer an empty string. Numbers differ as well: a count gives 0, a default or a lookup
        // gives -1, a colour model id gives 0 and a staple location value gives 3.
        check({
            {"GetInstallableOptionKeyword", str(ppd->GetInstallableOptionKeyword(i)), "(null)"},
            {"GetInstallableOptionText", str(ppd->GetInstallableOptionText(i)), "(null)"},
            {"GetInstallableOptionFlag", str(ppd->GetInstallableOptionFlag(i)), "false"},
            {"GetInstallableOptionDefault", str(ppd->GetInstallableOptionDefault(i)), "-1"},
            {"GetInstallableChoiceCount", str(ppd->GetInstallableChoiceCount(i)), "0"},
            {"GetInstallableChoiceName option", str(ppd->GetInstallableChoiceName(i, 0)), "(null)"},
            {"GetInstallableChoiceName choice", str(ppd->GetInstallableChoiceName(0, i)), "(null)"},
            {"GetInstallableChoiceText", str(ppd->GetInstallableChoiceText(0, i)), "(null)"},
            {"FindInstallableChoice", str(ppd->FindInstallableChoice(i, "True")), "-1"},
            {"GetInstallableChoiceCode", str(ppd->GetInstallableChoiceCode(i, 0)), "(null)"},
            {"GetResolution x", str(x), "0"},
            {"GetResolution y", str(y), "0"},
            {"GetResolutionText", str(ppd->GetResolutionText(i)), ""},
            {"GetResolutionCode", str(ppd->GetResolutionCode(i)), ""},
            {"GetColorModelId", str(ppd->GetColorModelId(i)), "0"},
            {"GetColorModelText", str(ppd->GetColorModelText(i)), ""},
            {"GetColorModelCode", str(ppd->GetColorModelCode(i)), ""},
            {"GetInputSlotName", str(ppd->GetInputSlotName(i)), ""},
            {"GetInputSlotText", str(ppd->GetInputSlotText(i)), ""},
            {"GetInputSlotCode", str(ppd->GetInputSlotCode(i)), ""},
            {"GetPageSizeName", str(ppd->GetPageSizeName(i)), ""},
            {"GetPageSizeText", str(ppd->GetPageSizeText(i)), ""},
            {"GetPageSizeCode", str(ppd->GetPageSizeCode(i)), ""},
            {"GetPageSizeInfo", str(ppd->GetPageSizeInfo(i, "Family")), ""},
            {"GetPageRegionCode", str(ppd->GetPageRegionCode(i)), ""},
            {"GetMediaTypeName", str(ppd->GetMediaTypeName(i)), ""},
            {"GetMediaTypeText", str(ppd->GetMediaTypeText(i)), ""},
            {"GetMediaTypeCode", str(ppd->GetMediaTypeCode(i)), ""},
            {"GetOutputBinName", str(ppd->GetOutputBinName(i)), ""},
            {"GetOutputBinText", str(ppd->GetOutputBinText(i)), ""},
            {"GetOutputBinCode", str(ppd->GetOutputBinCode(i)), ""},
            {"GetStapleLocationValue", str(ppd->GetStapleLocationValue(i)), "3"},
            {"GetStapleLocationName", str(ppd->GetStapleLocationName(i)), ""},
            {"GetStapleLocationText", str(ppd->GetStapleLocationText(i)), ""},
            {"GetStapleLocationCode", str(ppd->GetStapleLocationCode(i)), ""},
        });
        // The imageable area is zeroed for a bad index, so the -1 values must be gone afterwards.
        double v[4] = {-1, -1, -1, -1};
        ppd->GetImageableArea(i, &v[0], &v[1], &v[2], &v[3]);
        EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{0, 0, 0, 0}));
        double width = -1, height = -1;
        // Unlike the imageable area, the paper dimension falls back to the default page size. A4
        // is the default here, so every bad index gives 595 x 842 and the result looks like a
        // valid answer.
        ppd->GetPaperDimension(i, &width, &height);
        EXPECT_EQ(width, 595) << "the default page size's";
        EXPECT_EQ(height, 842);
    }

    auto empty = ppd_info("");
    double width = -1, height = -1;
    // With no page size to fall back on, the outputs keep what the caller put in them. Callers
    // therefore have to initialise both variables before asking.
    empty->GetPaperDimension(0, &width, &height);
    EXPECT_EQ(width, -1) << "no page sizes: nothing written";
    EXPECT_EQ(height, -1);
}

// A constraint is matched in the direction it is written, with both keywords and both options
// equal to the file's text. Code that wants a two-way test has to ask twice with the pairs
// swapped.
TEST(PPDInfo, ConstraintsHoldOnlyAsWritten) {
    auto ppd = ppd_info(info_ppd);
    EXPECT_TRUE(ppd->IsConstrained("*InputSlot", "Tray1", "*MediaType", "Film"));
    EXPECT_FALSE(ppd->IsConstrained("*MediaType", "Film", "*InputSlot", "Tray1"))
        << "no reversed test";
    EXPECT_TRUE(ppd->IsConstrained("*InputSlot", "Manual", "*Duplex", "DuplexTumble"));
    EXPECT_FALSE(ppd->IsConstrained("InputSlot", "Manual", "Duplex", "DuplexTumble"))
        << "keywords keep their *";
    // A null argument, whether one or all four, is answered with false and not treated as a
    // wildcard.
    EXPECT_FALSE(ppd->IsConstrained("*InputSlot", "Tray1", "*MediaType", nullptr));
    EXPECT_FALSE(ppd->IsConstrained(nullptr, nullptr, nullptr, nullptr));

    // Collects the options that conflict with a given choice. The result is an array of strings
    // ended by a null pointer, and both the array and its strings belong to the caller, to be
    // released through the object's own Free.
    const auto options = [&](const char* k1, const char* o1, const char* k2) {
        char** array = ppd->GetConstrainedOptions(k1, o1, k2);
        std::vector<std::string> texts;
        for (char** at = array; *at != nullptr; ++at) {
            // Copies the text before the string is freed, since the vector must outlive the array.
            texts.emplace_back(*at);
            ppd->Free(*at);
        }
        // The array goes last because the loop still reads the string pointers out of it.
        ppd->Free(array);
        return texts;
    };
    // The file lists Letter before A4, yet A4 comes first in the answer. The third constraint on
    // Tray1 concerns *MediaType and is left out, because the second keyword has to match too.
    EXPECT_EQ(options("*InputSlot", "Tray1", "*PageSize"),
              (std::vector<std::string>{"A4", "Letter"}))
        << "in the sorted order";
    // No match still gives an array, holding nothing but the terminating null, because the loop
    // above reads its first element without testing the array itself.
    EXPECT_EQ(options("*InputSlot", "Tray2", "*PageSize"), std::vector<std::string>{});

    // Every constraint in this text matches the question, the case that needs the most room: three
    // strings plus the terminator make four places.
    auto all = ppd_info(
        "*UIConstraints: *A x *B 1\n*UIConstraints: *A x *B 2\n*UIConstraints: *A x *B 3\n");
    char** array = all->GetConstrainedOptions("*A", "x", "*B");
    // Stops the test before the elements are read through a null array.
    ASSERT_NE(array, nullptr);
    EXPECT_STREQ(array[0], "1");
    EXPECT_STREQ(array[1], "2");
    EXPECT_STREQ(array[2], "3");
    EXPECT_EQ(array[3], nullptr) << "every constraint matched, then the terminating null";
    // Frees exactly the three strings checked above, then the array that held them.
    for (int i = 0; i < 3; ++i)
        all->Free(array[i]);
    all->Free(array);
}

// Parses an empty text, so none of these answers can come from a file. The strings are compared
// character for character, including the blanks at either end of the collate and fixed choice
// codes and the differing blank before >> in the two collate codes. The last rows show that an
// empty file still has one resolution and colour model index 0 as its default, whereas the default
// input slot is -1 because there is none.
TEST(PPDInfo, FixedAnswers) {
    auto ppd = ppd_info("");
    check({
        {"GetManufacturer", str(ppd->GetManufacturer()), "Brenlow Vistrel Graphics"},
        {"GetModelName", str(ppd->GetModelName()), "Zel Minimal Device"},
        {"GetNickName", str(ppd->GetNickName()), "Brenlow Vistrel Graphics Minimal Device"},
        {"GetPSVersion", str(ppd->GetPSVersion()), "(3015) 102"},
        {"GetResolutionQuery", str(ppd->GetResolutionQuery()), "\n"},
        {"GetColorModelQuery", str(ppd->GetColorModelQuery()), "\n"},
        {"GetInputSlotQuery", str(ppd->GetInputSlotQuery()), "\n"},
        {"GetPageSizeQuery", str(ppd->GetPageSizeQuery()), "\n"},
        {"GetMediaTypeQuery", str(ppd->GetMediaTypeQuery()), "\n"},
        {"GetImageableAreaQuery", str(ppd->GetImageableAreaQuery()), "\n"},
        {"GetOutputBinQuery", str(ppd->GetOutputBinQuery()), "\n"},
        {"GetStapleLocationQuery", str(ppd->GetStapleLocationQuery()), "\n"},
        {"GetPageSizeFlag", str(ppd->GetPageSizeFlag(0)), "false"},
        {"GetPageSizeExtra", str(ppd->GetPageSizeExtra()), "0"},
        {"GetFixedChoiceCount", str(ppd->GetFixedChoiceCount()), "1"},
        {"GetDefaultFixedChoice", str(ppd->GetDefaultFixedChoice()), "0"},
        {"GetFixedChoiceValue", str(ppd->GetFixedChoiceValue(0)), "3"},
        {"FindFixedChoice 3", str(ppd->FindFixedChoice(3)), "0"},
        {"FindFixedChoice 2", str(ppd->FindFixedChoice(2)), "-1"},
        {"GetFixedChoiceText", str(ppd->GetFixedChoiceText(0)), "None"},
        {"GetFixedChoiceCode", str(ppd->GetFixedChoiceCode(0)), " "},
        {"GetFixedChoiceQuery", str(ppd->GetFixedChoiceQuery()), " save (None) = flush restore "},
        {"GetFixedChoiceExtra", str(ppd->GetFixedChoiceExtra()), "0"},
        {"GetCollateCode true", str(ppd->GetCollateCode(true)),
         " <</Collate true >> setpagedevice "},
        {"GetCollateCode false", str(ppd->GetCollateCode(false)),
         " <</Collate false>> setpagedevice "},
        {"GetCollateQuery", str(ppd->GetCollateQuery()),
         " currentpagedevice /Collate get { (True) } { (False) } ifelse = flush "},
        {"empty file: GetDefaultColorModel", str(ppd->GetDefaultColorModel()), "0"},
        {"empty file: GetResolutionCount", str(ppd->GetResolutionCount()), "1"},
        {"empty file: GetDefaultInputSlot", str(ppd->GetDefaultInputSlot()), "-1"},
    });
}

// The target starts with a device name and an input slot of its own, so anything left over from
// it, or a list appended to rather than replaced, makes the comparison fail.
TEST(PPDInfo, AssignCopiesEverythingAndAnObjectOntoItselfStays) {
    auto source = ppd_info(info_ppd);
    auto copy = ppd_info("*% Device Name: Other\n*InputSlot Only: \"\"\n");
    copy->assign(*source.get());
    EXPECT_EQ(copy->get_data(), source->get_data());
    // Assigning an object to itself must not clear the data before copying it. The source is
    // compared again because it still holds the full contents.
    copy->assign(*copy.get());
    EXPECT_EQ(copy->get_data(), source->get_data());
}

TEST(PPDInfo, AnswersItsInterfaceByName) {
    auto ppd = ppd_info("");
    // The name is written out here, so a change to the interface's name text fails this test.
    const char* const own_ppd = "IHvPPDInfo";
    const char* const other = "IHvPrinterInfo";
    // The interface and the IHvUnknown query must both give the same address, which lets callers
    // compare pointers to see whether they hold one object.
    EXPECT_EQ(ppd->QueryInterface(own_ppd), static_cast<IHvPPDInfo*>(ppd.get()));
    EXPECT_EQ(ppd->QueryInterface(IHvUnknown::interface_name), static_cast<IHvPPDInfo*>(ppd.get()));
    EXPECT_EQ(ppd->QueryInterface(other), nullptr);
    // The object begins with one reference, held by ppd, and the two successful queries add one
    // each, making 3. The refused query adds none.
    EXPECT_EQ(ppd->reference_count(), 3);
    // Gives back the two references from the queries, leaving the last one for ppd to release when
    // it goes out of scope.
    ppd->Release();
    ppd->Release();
}

} // namespace
