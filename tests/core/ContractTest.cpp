// The binary contract as plug-ins see it: interface names, the registration
// record and the order of the operations in each interface's table.

#include "core/contract/HvPluginContract.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The place of a virtual operation in its table, from the member pointer as
// the 64-bit ABI encodes it (table offset in bytes plus one).
template <class Member>
size_t slot_of(Member member) {
    // Such a pointer takes two words here: the encoded table offset, then an adjustment to the
    // object pointer. The assertion stops the build where the pointer has another size, as the
    // copy below would then read something else.
    static_assert(sizeof(Member) == 2 * sizeof(void*));
    uintptr_t encoded = 0;
    // Copies the first word only, since a member pointer can't be cast to an integer. For the
    // third operation in a table the byte offset is 16, the word holds 17, and (17 - 1) / 8 gives
    // slot 2. Slots therefore count from 0. Only virtual operations may be passed: for others the
    // word is a code address and the result means nothing.
    std::memcpy(&encoded, &member, sizeof encoded);
    return (encoded - 1) / sizeof(void*);
}

// Pairs the string an interface carries with the spelling of its class in the source, so one loop
// can compare them all.
struct NameCase {
    const char* interface_name;
    const char* class_name;
};

// Both members come from the same macro argument, so a row can't pair one interface with the name
// of another. NAME_CASE(IHvPage) gives IHvPage::interface_name and "IHvPage".
#define NAME_CASE(Interface)                                                                       \
    NameCase {                                                                                     \
        Interface::interface_name, #Interface                                                      \
    }

TEST(Contract, EveryInterfaceIsNamedAfterItsClass) {
    // A new interface needs a row here and a higher count below. IHvProgress has no row; its table
    // is checked in a test of its own.
    const std::vector<NameCase> cases = {
        NAME_CASE(IHvUnknown),
        NAME_CASE(IHvRegister),
        NAME_CASE(IHvMemory),
        NAME_CASE(IHvFileSystem),
        NAME_CASE(IHvBinaryFile),
        NAME_CASE(IHvTextFile),
        NAME_CASE(IHvSysServices),
        NAME_CASE(IHvPrinterInfo),
        NAME_CASE(IHvPPDInfo),
        NAME_CASE(IHvJobInfo),
        NAME_CASE(IHvJobSubmission),
        NAME_CASE(IHvSendData),
        NAME_CASE(IHvRIPData),
        NAME_CASE(IHvPage),
        NAME_CASE(IHvPageOrder),
        NAME_CASE(IHvCompression),
        NAME_CASE(IHvFileToPSType),
        NAME_CASE(IHvFileToPS),
        NAME_CASE(IHvInputMethodType),
        NAME_CASE(IHvInputMethod),
        NAME_CASE(IHvInputMethodUI),
        NAME_CASE(IHvPrinterType),
        NAME_CASE(IHvPrinter),
        NAME_CASE(IHvPrinterUI),
        NAME_CASE(IHvPageOutput),
        NAME_CASE(IHvPrinterConfig),
        NAME_CASE(IHvPrinterCalibration),
        NAME_CASE(IHvPostScriptRIPType),
        NAME_CASE(IHvPostScriptRIP),
        NAME_CASE(IHvPSMemory),
        NAME_CASE(IHvPSTextOut),
        NAME_CASE(IHvPSColor),
        NAME_CASE(IHvPSImageOutput),
        NAME_CASE(IHvPSCommand),
        NAME_CASE(IHvPSPrinterInfo),
        NAME_CASE(IHvPSPrinterTypeInfo),
        NAME_CASE(IHvPSPrinterList),
        NAME_CASE(IHvPSPageSetup),
        NAME_CASE(IHvPSPageDevice),
        NAME_CASE(IHvBandProgress),
        NAME_CASE(IHvFrameProgress),
        NAME_CASE(IHvScannerType),
        NAME_CASE(IHvScanner),
        NAME_CASE(IHvRGBOutput),
    };
    // Catches a row that is dropped or added without thought. It doesn't end the test on failure,
    // so the names are still compared.
    EXPECT_EQ(cases.size(), 44u) << "the contract names 44 interfaces";
    // Compares the characters, not the pointers, as the two strings may lie at different
    // addresses.
    for (const NameCase& c : cases)
        EXPECT_STREQ(c.interface_name, c.class_name);
}

#undef NAME_CASE

// With 8-byte pointers the offsets are 0, 8 and 16: the value fills four bytes and padding brings
// the name to the next pointer boundary. A field inserted, widened past the padding or moved
// shifts an offset and fails here.
TEST(Contract, RegistrationRecordHoldsValueTypeNameAndOwnerInOrder) {
    EXPECT_EQ(offsetof(HvRegistration, value), 0u);
    EXPECT_EQ(sizeof(HvRegistration::value), 4u);
    EXPECT_EQ(offsetof(HvRegistration, type_name), sizeof(void*));
    EXPECT_EQ(offsetof(HvRegistration, owner), 2 * sizeof(void*));
    // The language leaves the size of bool to the implementation, so it is pinned here along with
    // the size of the integer pair.
    EXPECT_EQ(sizeof(bool), 1u);
    EXPECT_EQ(sizeof(HvIntPair), 8u);
}

// One row of the slot table. The two numbers count differently: slot is the raw place from
// slot_of, starting at 0, while expected uses the contract's own count. The loop in the test
// converts between them.
struct SlotCase {
    std::string operation;
    size_t slot;
    size_t expected; // counted from 1 after the three IHvUnknown operations
};

// The adjacent literals join into one name, such as "IHvPage::Open", for the failure message.
// Taking the operation's address means a renamed operation stops the build, and so does an
// overloaded one, since slot_of couldn't tell which is meant.
#define SLOT(Interface, Operation, n)                                                              \
    SlotCase {                                                                                     \
#Interface "::" #Operation, slot_of(&Interface::Operation), n                              \
    }

// Callers built earlier reach an operation by its place alone, so inserting, removing or swapping
// operations would make them call the wrong one. Not every operation has a row, but a row far down
// a table also guards those before it: one more operation ahead of IHvJobInfo::GetRIPOnly moves it
// from 66 to 67. An operation appended after an interface's last row goes unnoticed.
TEST(Contract, OperationsKeepTheirSlots) {
    // Release has 0 because it is the last of the three shared operations: its raw slot is 2, and
    // 0 + 2 matches.
    const std::vector<SlotCase> cases = {
        SLOT(IHvUnknown, Release, 0),
        SLOT(IHvRegister, Register, 1),
        SLOT(IHvMemory, Allocate, 1),
        SLOT(IHvMemory, Free, 2),
        SLOT(IHvMemory, Reserved4, 6),
        SLOT(IHvFileSystem, Exists, 1),
        SLOT(IHvFileSystem, OpenBinaryFile, 2),
        SLOT(IHvFileSystem, OpenTextFile, 3),
        SLOT(IHvFileSystem, DeleteFile, 4),
        SLOT(IHvFileSystem, RenameFile, 5),
        SLOT(IHvFileSystem, GetBaseFolder, 6),
        SLOT(IHvBinaryFile, Seek, 1),
        SLOT(IHvBinaryFile, GetSize, 5),
        SLOT(IHvTextFile, ReadLine, 1),
        SLOT(IHvTextFile, ReadChar, 2),
        SLOT(IHvTextFile, WriteLine, 3),
        SLOT(IHvTextFile, WriteChar, 4),
        SLOT(IHvSysServices, DisplayMessage, 1),
        SLOT(IHvSysServices, LogMessage, 2),
        SLOT(IHvSysServices, IsPrinterNameFree, 3),
        SLOT(IHvSysServices, AddJobWarning, 4),
        SLOT(IHvSysServices, AddJobError, 5),
        SLOT(IHvPrinterInfo, GetPrinterName, 1),
        SLOT(IHvPrinterInfo, GetPrinterTypeName, 2),
        SLOT(IHvJobSubmission, GetSpoolFolder, 2),
        SLOT(IHvJobSubmission, SubmitStream, 5),
        SLOT(IHvSendData, AllocateBuffer, 1),
        SLOT(IHvSendData, Abort, 6),
        SLOT(IHvRIPData, GetConverter, 8),
        SLOT(IHvRIPData, SetConverter, 9),
        SLOT(IHvJobInfo, GetJobId, 1),
        SLOT(IHvJobInfo, GetFileDataSize, 32),
        SLOT(IHvJobInfo, GetAlignment12, 40),
        SLOT(IHvJobInfo, GetPPDInfo, 51),
        SLOT(IHvJobInfo, GetRIPOnly, 66),
        SLOT(IHvPPDInfo, GetDeviceName, 1),
        SLOT(IHvPPDInfo, GetShortNickName, 12),
        SLOT(IHvPPDInfo, GetInstallableOptionCount, 13),
        SLOT(IHvPPDInfo, GetInstallableChoiceCode, 23),
        SLOT(IHvPPDInfo, GetDefaultResolution, 24),
        SLOT(IHvPPDInfo, GetResolution, 26),
        SLOT(IHvPPDInfo, GetColorModelQuery, 37),
        SLOT(IHvPPDInfo, GetInputSlotCount, 38),
        SLOT(IHvPPDInfo, FindPageSize, 48),
        SLOT(IHvPPDInfo, GetPageRegionCode, 53),
        SLOT(IHvPPDInfo, GetMediaTypeInfo, 61),
        SLOT(IHvPPDInfo, GetPaperDimension, 64),
        SLOT(IHvPPDInfo, GetHWMargins, 67),
        SLOT(IHvPPDInfo, GetOutputBinCount, 68),
        SLOT(IHvPPDInfo, GetFixedChoiceExtra, 82),
        SLOT(IHvPPDInfo, GetCollateCode, 83),
        SLOT(IHvPPDInfo, GetStapleLocationValue, 87),
        SLOT(IHvPPDInfo, GetStapleLocationQuery, 92),
        SLOT(IHvPage, Open, 1),
        SLOT(IHvPage, Prepare, 17),
        SLOT(IHvPageOrder, Next, 3),
        SLOT(IHvCompression, GetData, 9),
        SLOT(IHvPSMemory, AllocateRasterBuffer, 3),
        SLOT(IHvPSMemory, Reserved2, 7),
        SLOT(IHvPSCommand, MissingFont, 3),
        SLOT(IHvPSPrinterList, GetPrinter, 4),
        SLOT(IHvPSPrinterInfo, DoesDuplexing, 4),
        SLOT(IHvPSPrinterTypeInfo, GetInputSlotCount, 18),
        SLOT(IHvPSPrinterTypeInfo, Negate, 20),
        SLOT(IHvPSColor, ConvertPlanar8, 5),
        SLOT(IHvPSPageSetup, AddPageMarks, 2),
        SLOT(IHvPSPageDevice, GetValue60, 60),
        SLOT(IHvPSPageDevice, GetPagePlacement, 61),
        SLOT(IHvPSPageDevice, GetDocumentPageSize, 62),
        SLOT(IHvPSImageOutput, EndPage, 3),
        SLOT(IHvBandProgress, Reserved3, 6),
        SLOT(IHvFrameProgress, EndPage, 3),
        SLOT(IHvPostScriptRIP, Initialize, 1),
        SLOT(IHvPostScriptRIP, StartJob, 3),
        SLOT(IHvPostScriptRIP, Execute, 4),
        SLOT(IHvPostScriptRIP, Interrupt, 6),
        SLOT(IHvPostScriptRIP, Shutdown, 8),
        SLOT(IHvFileToPSType, Identify, 4),
        SLOT(IHvFileToPSType, GetFileType, 9),
        SLOT(IHvFileToPS, Convert, 1),
        SLOT(IHvFileToPS, GetPixelSize, 10),
        SLOT(IHvInputMethodType, CreateInputMethod, 4),
        SLOT(IHvInputMethod, JobStopped, 9),
        SLOT(IHvInputMethod, SaveSettings, 10),
        SLOT(IHvInputMethodUI, ShowDialog, 2),
        SLOT(IHvPrinterUI, ShowSettingsDialog, 1),
        SLOT(IHvPrinterType, CreatePrinter, 5),
        SLOT(IHvPrinterType, GetModelStrings, 6),
        SLOT(IHvPrinterType, GetText, 8),
        SLOT(IHvPrinter, IsBusy, 8),
        SLOT(IHvPrinter, GetJobStatus, 10),
        SLOT(IHvPrinter, StopJob, 11),
        SLOT(IHvPrinter, Reset, 13),
        SLOT(IHvPrinter, SetTimeout, 15),
        SLOT(IHvPrinter, SetDumpFile, 16),
        SLOT(IHvPrinterConfig, SetPageAlignment, 4),
        SLOT(IHvPageOutput, OutputPage, 2),
        SLOT(IHvPageOutput, SetPageData, 9),
        SLOT(IHvPageOutput, EndJob, 12),
    };
    // The shared operations fill raw slots 0 to 2, so an interface's first own operation sits at
    // raw slot 3, which is 1 + 2. The message takes the 2 off again, so the number it prints can
    // be held against the table above.
    for (const SlotCase& c : cases)
        EXPECT_EQ(c.slot, c.expected + 2) << c.operation << ": got slot " << c.slot - 2;
}

#undef SLOT

// Raw slots are compared here, without the shift by 2. If this interface gained the three shared
// operations as a base, SetRange would move to 3 and SetPosition to 4, and both checks would fail.
TEST(Contract, ProgressStandsAloneWithoutTheUnknownOperations) {
    EXPECT_EQ(slot_of(&IHvProgress::SetRange), 0u);
    EXPECT_EQ(slot_of(&IHvProgress::SetPosition), 1u);
}

// BeginPage's resolution words as both ends code them: the double's bytes,
// low word first (300 dpi is 0x4072C00000000000).
TEST(Contract, AResolutionTravelsAsItsDoublesLowWordThenHighWord) {
    // The first three values have an empty low word and would pass even if that word were lost.
    // One third fills both words, 0x3FD55555 and 0x55555555, and shows that the low one is carried
    // too.
    const struct {
        double dpi;
        int32_t low;
        int32_t high;
    } cases[] = {
        {300.0, 0, 0x4072C000},
        {0.0, 0, 0},
        {72.5, 0, 0x40522000},
        {1.0 / 3.0, 0x55555555, 0x3FD55555},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const std::array<int32_t, 2> words = resolution_words(c.dpi);
        EXPECT_EQ(words[0], c.low);
        EXPECT_EQ(words[1], c.high);
        // Decodes the table's words rather than those just encoded, so a mistake made alike in
        // both directions can't cancel out. Exact comparison is right because the bytes are only
        // split and joined, never rounded.
        EXPECT_EQ(resolution_of(c.low, c.high), c.dpi);
    }
}

} // namespace
