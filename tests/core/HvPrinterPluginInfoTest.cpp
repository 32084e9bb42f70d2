// The printer information object: a copy of a printer type's PPD and the
// names of one printer, read from the printer list.

#include "ScopedSystemLog.h"
#include "support/FakePrinterList.h"

#include "core/HvPrinterPluginInfo.h"
#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "support/plugins/TestPlugins.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using PPD = HvObject<StdPPDInfo>;

PPDData named(const std::string& device_name) {
    PPDData data;
    data.header.device_name = device_name;
    return data;
}
using Info = HvObject<HvPrinterPluginInfo>;

// The PPD object goes away when this function returns, so the tests that use the result also
// depend on the info having copied it.
InterfacePtr<Info> make_info(int32_t printer_id, const std::string& device = "Fake Press 9000") {
    PPDData data;
    data.header = {device, "1.0", "FAKE.PPD", "(Fake)", "Fake"};
    InterfacePtr<PPD> type_ppd(new PPD(std::move(data)), false);
    return InterfacePtr<Info>(new Info(*type_ppd.get(), printer_id), false);
}

// The marks make a missing terminator visible: c_str() stops at the first zero, so without one the
// rest of the marks would be part of the result.
std::wstring printer_name(IHvPrinterInfo& info, int32_t capacity) {
    std::wstring buffer(static_cast<size_t>(capacity), L'#');
    info.GetPrinterName(buffer.data(), capacity);
    return buffer.c_str();
}

std::wstring type_name(IHvPrinterInfo& info, int32_t capacity = 64) {
    std::wstring buffer(static_cast<size_t>(capacity), L'#');
    info.GetPrinterTypeName(buffer.data(), capacity);
    return buffer.c_str();
}

TEST(HvPrinterPluginInfo, AnswersItsTwoFacesByName) {
    auto info = make_info(7);
    // This getter adds no reference; only the three queries below do, which is why the count is 1
    // + 3 = 4.
    IHvPrinterInfo* printer_face = info->get_printer_info();
    IHvPPDInfo* ppd_face = info.get();
    const char* const own_unknown = "IHvUnknown";
    const char* const own_printer = "IHvPrinterInfo";
    const char* const own_ppd = "IHvPPDInfo";
    const char* const other = "IHvPrinter";

    // The base interface leads to the printer face, not to the PPD face that info.get() converts
    // to.
    EXPECT_EQ(info->QueryInterface(IHvUnknown::interface_name), printer_face);
    EXPECT_EQ(info->QueryInterface(own_printer), printer_face);
    EXPECT_EQ(info->QueryInterface(own_ppd), ppd_face);
    EXPECT_EQ(info->reference_count(), 4);
    for (int i = 0; i < 3; ++i)
        info->Release();
    // The same text at an address of the test's own is refused for the base interface, although
    // the two other names are accepted that way.
    EXPECT_EQ(info->QueryInterface(own_unknown), nullptr);
    EXPECT_EQ(info->QueryInterface(other), nullptr);
    EXPECT_EQ(info->reference_count(), 1);
}

TEST(HvPrinterPluginInfo, HoldsItsOwnCopyOfThePPD) {
    InterfacePtr<PPD> type_ppd(new PPD(named("Fake Press 9000")), false);
    InterfacePtr<Info> info(new Info(*type_ppd.get(), 0), false);
    InterfacePtr<PPD> other(new PPD(named("Other Press")), false);
    // Changes the original after the copy was made; an info that merely referred to it would now
    // give the other name.
    type_ppd->assign(*other.get());
    EXPECT_STREQ(type_ppd->GetDeviceName(), "Other Press");
    EXPECT_STREQ(info->GetDeviceName(), "Fake Press 9000");
    // Assigning an object to itself must keep its contents, which clearing the target before
    // copying would lose.
    type_ppd->assign(*type_ppd.get());
    EXPECT_STREQ(type_ppd->GetDeviceName(), "Other Press");
}

TEST(HvPrinterPluginInfo, NamesThePrinterAndItsTypeSeparately) {
    // The info is given only a printer id, so it finds the list without being handed it. The fake
    // has to be alive while the names are asked for.
    FakePrinterList printers;
    // The first text is the printer's name and the third its type. The second differs from both,
    // so picking the wrong field would show.
    printers.add(7, {L"Front desk", L"Proofer A", L"Fake Press 9000"});
    auto info = make_info(7);
    IHvPrinterInfo& printer = *info->get_printer_info();
    EXPECT_EQ(printer_name(printer, 64), L"Front desk");
    EXPECT_EQ(type_name(printer), L"Fake Press 9000");
}

TEST(HvPrinterPluginInfo, TextsAreCutToTheBufferAndAlwaysTerminated) {
    FakePrinterList printers;
    printers.add(7, {L"Front desk", L"Proofer A", L"Fake Press 9000"});
    auto info = make_info(7);
    IHvPrinterInfo& printer = *info->get_printer_info();
    struct Case {
        int32_t capacity;
        std::wstring got;
    };
    // The name has 10 characters. Capacity 10 leaves room for 9 and the terminator, 11 takes it
    // whole, and 1 holds the terminator alone.
    const Case cases[] = {{1, L""}, {5, L"Fron"}, {10, L"Front des"}, {11, L"Front desk"}};
    for (const Case& c : cases)
        EXPECT_EQ(printer_name(printer, c.capacity), c.got) << "capacity " << c.capacity;
    EXPECT_EQ(type_name(printer, 5), L"Fake");
}

TEST(HvPrinterPluginInfo, AnUnknownPrinterOrNoPrinterListGivesEmptyTexts) {
    // The log line expected below is in English, so the message texts have to be loaded first.
    ASSERT_TRUE(test_support::open_english_catalogue());
    {
        // This part has to come before the FakePrinterList below, as it needs a process without a
        // printer list.
        ScopedSystemLog log;
        auto info = make_info(9);
        EXPECT_EQ(printer_name(*info->get_printer_info(), 16), L"") << "no printer list";
        EXPECT_EQ(type_name(*info->get_printer_info()), L"");
        // One line for each of the two calls above; creating the info logs nothing.
        EXPECT_EQ(log.lines(), std::vector<std::wstring>(
                                   2, L"Initializer Error: \"Printer List\" pointer is NULL.\t1"));
    }
    FakePrinterList printers;
    printers.add(7, {L"Front desk", L"Proofer A", L"Fake Press 9000"});
    // Now there is a list, but 9 is not in it: the texts are empty just as without a list.
    auto info = make_info(9);
    EXPECT_EQ(printer_name(*info->get_printer_info(), 16), L"");
    EXPECT_EQ(type_name(*info->get_printer_info()), L"");
    // An info for a printer type alone has id 0, which stands for no printer and so has no name.
    auto type_only = make_info(0);
    EXPECT_EQ(printer_name(*type_only->get_printer_info(), 16), L"");
}

TEST(StdPPDInfo, AnswersTheTextsNoPPDLineSets) {
    // Built without any PPD data, so the answers below are the object's own defaults.
    InterfacePtr<PPD> ppd(new PPD(), false);
    // These texts are compared exactly, blanks included: the one for true has a blank before the
    // closing brackets and the one for false has none.
    EXPECT_STREQ(ppd->GetCollateCode(true), " <</Collate true >> setpagedevice ");
    EXPECT_STREQ(ppd->GetCollateCode(false), " <</Collate false>> setpagedevice ");
    EXPECT_STREQ(ppd->GetCollateQuery(),
                 " currentpagedevice /Collate get { (True) } { (False) } ifelse = flush ");
    EXPECT_STREQ(ppd->GetPSVersion(), "(3015) 102");
    EXPECT_EQ(ppd->GetFixedChoiceCount(), 1);
    // The search takes a value and gives its index. The single choice has value 3 at index 0, and
    // -1 means that the value was not found.
    EXPECT_EQ(ppd->FindFixedChoice(3), 0);
    EXPECT_EQ(ppd->FindFixedChoice(2), -1);
    EXPECT_STREQ(ppd->GetFixedChoiceText(0), L"None");
    EXPECT_STREQ(ppd->GetFixedChoiceQuery(), " save (None) = flush restore ");
    EXPECT_STREQ(ppd->GetInputSlotQuery(), "\n");
    EXPECT_EQ(ppd->FindPageSize("A4"), -1);
    EXPECT_EQ(ppd->GetStapleLocationValue(0), 3);

    // Without constraints the result is still an array, holding just the null that ends it, so a
    // caller can walk it without a special case. The array belongs to the caller, who returns it
    // through Free of the same object.
    char** options = ppd->GetConstrainedOptions("*Duplex", "DuplexTumble", "*InputSlot");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options[0], nullptr);
    ppd->Free(options);
}

} // namespace
