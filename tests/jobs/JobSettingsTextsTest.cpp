// The display texts of job settings: the choice lists with their indexing,
// the way back from a text, the page range, the printer type's PPD texts,
// and the paired setters.
#include "PrinterTypeStub.h"
#include "core/ScopedSystemLog.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"
#include "platform/Unicode.h"
#include "support/CatalogueFixture.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Expected texts come from get_text, so the catalogue has to be open first. A failed ASSERT in
// SetUp makes GoogleTest skip the test body.
class JobSettingsTextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test_support::open_english_catalogue()); }
};

// Pointers to members let one test body run over seven fields, each with its own getter and
// setter.
struct ChoiceCase {
    const char* name;
    int32_t JobSettings::*field;
    std::wstring (JobSettings::*text)() const;
    void (JobSettings::*from_text)(const std::wstring&);
    // The catalogue ids of the list in order, and the value of its first entry.
    std::vector<uint32_t> ids;
    // Entry i of ids belongs to the value first_value + i, so a list may count from 0 or from 1.
    int32_t first_value;
    // The value the setter stores for a text that is not in the list. It need not be the first
    // entry: rotation counts from 1 but falls back to 2.
    int32_t fallback;
};

// The ids are in the order of the values, not of their numbers: duplexing 1 shows text 420 and
// duplexing 2 shows 419. Colour mode has no setter, so its null pointer skips the way back and its
// fallback is not used.
const ChoiceCase choice_cases[] = {
    {"anti-aliasing",
     &JobSettings::anti_aliasing,
     &JobSettings::get_anti_aliasing_text,
     &JobSettings::set_anti_aliasing_from_text,
     {405, 406, 407},
     1,
     1},
    {"sharpness",
     &JobSettings::sharpness,
     &JobSettings::get_sharpness_text,
     &JobSettings::set_sharpness_from_text,
     {408, 409, 410},
     1,
     1},
    {"rotation",
     &JobSettings::rotation,
     &JobSettings::get_rotation_text,
     &JobSettings::set_rotation_from_text,
     {411, 412, 413},
     1,
     2},
    {"rendering intent",
     &JobSettings::rendering_intent,
     &JobSettings::get_rendering_intent_text,
     &JobSettings::set_rendering_intent_from_text,
     {414, 415, 416, 417},
     0,
     0},
    {"duplexing",
     &JobSettings::duplexing,
     &JobSettings::get_duplexing_text,
     &JobSettings::set_duplexing_from_text,
     {418, 420, 419},
     0,
     0},
    {"stapling",
     &JobSettings::stapling,
     &JobSettings::get_stapling_text,
     &JobSettings::set_stapling_from_text,
     {612, 423, 424, 425},
     0,
     0},
    {"colour mode",
     &JobSettings::colour_mode,
     &JobSettings::get_colour_mode_text,
     nullptr,
     {402, 403, 404},
     1,
     0},
};

TEST_F(JobSettingsTextsTest, ChoiceTextsFollowTheirListsBothWays) {
    for (const ChoiceCase& c : choice_cases) {
        SCOPED_TRACE(c.name);
        JobSettings s;
        // For rotation this is 1 + 3 - 1 = 3, for rendering intent 0 + 4 - 1 = 3.
        const int32_t last = c.first_value + int32_t(c.ids.size()) - 1;
        for (int32_t value = c.first_value; value <= last; ++value) {
            s.*c.field = value;
            const std::wstring expected = get_text(c.ids[size_t(value - c.first_value)]);
            EXPECT_EQ((s.*c.text)(), expected) << "value " << value;
            if (c.from_text == nullptr)
                continue;
            JobSettings back;
            // 99 is outside all the lists, so a setter that stored nothing would be noticed.
            back.*c.field = 99;
            (back.*c.from_text)(expected);
            // Texts shared by two entries ("Off", "None") map to the first.
            int32_t first_equal = c.first_value;
            // The search needs no upper bound: expected was taken from this same list, so it stops
            // at value at the latest.
            while (get_text(c.ids[size_t(first_equal - c.first_value)]) != expected)
                ++first_equal;
            EXPECT_EQ(back.*c.field, first_equal);
        }
        // For stapling these are -1, 4 and -1000. A value outside the list gives a single space,
        // not an empty text.
        for (int32_t outside : {c.first_value - 1, last + 1, int32_t(-1000)}) {
            s.*c.field = outside;
            EXPECT_EQ((s.*c.text)(), L" ") << "value " << outside;
        }
        if (c.from_text != nullptr) {
            JobSettings unknown;
            unknown.*c.field = 99;
            (unknown.*c.from_text)(L"no such choice");
            EXPECT_EQ(unknown.*c.field, c.fallback);
        }
    }
}

TEST_F(JobSettingsTextsTest, ChoiceListsAreTheCatalogueTexts) {
    // The middle text is 420, which pins the list to the order of the stored values.
    const std::vector<std::wstring> duplex = {get_text(418), get_text(420), get_text(419)};
    EXPECT_EQ(JobSettings::duplexing_texts(), duplex);
    EXPECT_EQ(JobSettings::rotation_texts().size(), 3u);
    EXPECT_EQ(JobSettings::rendering_intent_texts().front(), get_text(414));
    EXPECT_EQ(JobSettings::anti_aliasing_texts().back(), get_text(407));
    EXPECT_EQ(JobSettings::sharpness_texts().at(1), get_text(409));
}

TEST_F(JobSettingsTextsTest, PagesText) {
    JobSettings s;
    s.first_page = 3;
    s.last_page = 12;
    // The page numbers are already set here, but they do not count until page_range is true.
    EXPECT_EQ(s.get_pages_text(), get_text(421));
    s.page_range = true;
    EXPECT_EQ(s.get_pages_text(), L"3 to 12");
}

// A translation whose text 422 is no format for two numbers gives the plain
// range and an error line, never a crash; a long one is cut to 32 characters.
TEST(JobSettingsPagesText, TranslatedFormatsAreCheckedAndCut) {
    // The second format asks for three numbers and the third ends in a lone percent sign, so both
    // give the plain range and one log line. The last would give 35 characters, "pages from number
    // 3 up to number 12". The cut to 32 drops the space and the 12, and logs nothing.
    const struct {
        std::wstring format;
        std::wstring expected;
        bool logged;
    } cases[] = {
        {L"Seiten %d bis %d", L"Seiten 3 bis 12", false},
        {L"%d %d %d", L"3 - 12", true},
        {L"%d to %", L"3 - 12", true},
        {L"pages from number %d up to number %d", L"pages from number 3 up to number", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.format));
        test_support::TempFolder folder;
        // This test has no fixture, so it opens a catalogue of its own for each case, written with
        // text 422 alone.
        ASSERT_TRUE(open_text_catalogue(
            test_support::write_catalogue_file(folder.path(), "Strings.TEST", {{422, c.format}})
                .wstring()));
        ScopedSystemLog log;
        JobSettings s;
        s.page_range = true;
        s.first_page = 3;
        s.last_page = 12;
        EXPECT_EQ(s.get_pages_text(), c.expected);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
    }
}

// A printer type of the test: display texts from a table.
class TablePrinterType : public job_test::PrinterTypeStub {
public:
    std::wstring get_media_type_text(const std::wstring& m) override {
        return lookup(L"media " + m);
    }
    std::wstring get_page_size_text(const std::wstring& p) override { return lookup(L"size " + p); }
    std::wstring get_input_slot_text(const std::wstring& s) override {
        return lookup(L"slot " + s);
    }
    std::wstring get_output_bin_text(const std::wstring& b) override { return lookup(L"bin " + b); }

private:
    // The word in front of the key keeps the four kinds of name apart in one table, so "media
    // Bond" cannot be found as a slot or a bin. An unknown name gives an empty text.
    std::wstring lookup(const std::wstring& key) {
        static const std::map<std::wstring, std::wstring> texts = {
            {L"media Bond", L"Bond Paper"},
            {L"size A4", L"A4 (210 x 297 mm)"},
            {L"slot Tray1", L"Tray 1"},
            {L"bin SRT", L"Sorter Stapler"}};
        const auto it = texts.find(key);
        return it != texts.end() ? it->second : std::wstring();
    }
};

class TableRegistry : public IPrinterTypeRegistry {
public:
    // The name must match exactly, including case. The pointer leads to this registry's own
    // member, so it is valid only as long as the registry lives.
    IPrinterTypeAccess* find_printer_type(const std::wstring& name) override {
        return name == L"Test Press" ? &type : nullptr;
    }
    void list_printer_type_names(std::vector<std::wstring>& names) override {
        names.push_back(L"Test Press");
    }
    TablePrinterType type;
};

// The registry member is built before the constructor body registers it and destroyed after the
// destructor body has taken it out, so the global pointer does not outlive its target.
class ScopedPrinterTypes {
public:
    ScopedPrinterTypes() { set_printer_type_registry(&registry); }
    ~ScopedPrinterTypes() { set_printer_type_registry(nullptr); }
    TableRegistry registry;
};

TEST_F(JobSettingsTextsTest, PpdTextsComeFromTheLoadedPrinterType) {
    JobSettings filled;
    filled.media_type = L"Bond";
    filled.page_size = L"A4";
    filled.input_slot = L"Tray1";
    filled.output_bin = L"SRT";
    JobSettings empty;

    struct Expected {
        std::wstring media, size, slot, bin;
    };
    auto texts = [](const JobSettings& s) {
        return Expected{s.get_media_text(), s.get_page_size_text(), s.get_input_slot_text(),
                        s.get_output_bin_text()};
    };
    auto expect = [](const Expected& got, const Expected& want) {
        EXPECT_EQ(got.media, want.media);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.slot, want.slot);
        EXPECT_EQ(got.bin, want.bin);
    };
    {
        SCOPED_TRACE("no printer type loaded");
        // The name alone is not enough without a registry. Media and size then come out empty, the
        // slot shows its raw name, and the bin falls back to text 612.
        filled.printer_type_name = L"Test Press";
        EXPECT_EQ(filled.get_printer_type(), nullptr);
        expect(texts(filled), {L"", L"", L"Tray1", get_text(612)});
        expect(texts(empty), {L"", L"", get_text(496), get_text(612)});
    }
    // Declared outside the blocks so that the registry stays in place for the last case as well,
    // where only the spelling of the name is different.
    ScopedPrinterTypes types;
    {
        SCOPED_TRACE("printer type loaded");
        // The setter leaves the type's name in the record, and get_printer_type then finds the
        // same object again through the registry.
        filled.set_printer_type(types.registry.type);
        EXPECT_EQ(filled.printer_type_name, L"Test Press");
        EXPECT_EQ(filled.get_printer_type(), &types.registry.type);
        expect(texts(filled), {L"Bond Paper", L"A4 (210 x 297 mm)", L"Tray 1", L"Sorter Stapler"});
        empty.printer_type_name = L"Test Press";
        // With the type loaded, an empty slot or bin still shows its catalogue text and not the
        // empty text that the table would return for it.
        expect(texts(empty), {L"", L"", get_text(496), get_text(612)});
    }
    {
        SCOPED_TRACE("another name");
        filled.printer_type_name = L"test press";
        EXPECT_EQ(filled.get_printer_type(), nullptr);
    }
}

TEST_F(JobSettingsTextsTest, PairedSetters) {
    JobSettings s;
    // The flag tells a slot that was deliberately set to empty, and naming a slot afterwards must
    // clear it again.
    s.set_input_slot(L"");
    EXPECT_TRUE(s.no_input_slot);
    s.set_input_slot(L"Tray2");
    EXPECT_FALSE(s.no_input_slot);
    EXPECT_EQ(s.input_slot, L"Tray2");

    // Type 1 goes to k_control_scale, types 2 and 4 share control_scale, and for 3 and 0 the name
    // is dropped.
    const struct {
        int32_t type;
        bool grey, cmyk;
    } scales[] = {
        {1, true, false}, {2, false, true}, {4, false, true}, {3, false, false}, {0, false, false}};
    for (const auto& c : scales) {
        SCOPED_TRACE(c.type);
        JobSettings t;
        t.set_control_scale(L"Scale", c.type);
        EXPECT_EQ(t.k_control_scale, c.grey ? L"Scale" : L"");
        EXPECT_EQ(t.control_scale, c.cmyk ? L"Scale" : L"");
        EXPECT_EQ(t.get_control_scale(c.type), c.grey || c.cmyk ? L"Scale" : L"");
        // Comparing addresses shows that the result refers to the record's own field. For types 0
        // and 3 it still refers to control_scale, although the setter stores nothing there.
        EXPECT_EQ(&t.control_scale_ref(c.type),
                  c.type == 1 ? &t.k_control_scale : &t.control_scale);
    }

    // Only the part after the last slash is shown, so the full path stays in the field.
    s.gray_adjustment = L"/prog/Color/ColorTargetAdjustments/Warm Grey";
    EXPECT_EQ(s.get_gray_adjustment_text(), L"Warm Grey");
    s.gray_adjustment.clear();
    EXPECT_EQ(s.get_gray_adjustment_text(), L"");
}

} // namespace
