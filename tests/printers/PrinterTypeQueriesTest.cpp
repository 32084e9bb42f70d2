// What a printer type answers over our two press models' PPDs: page sizes by
// tray and model restriction, their choice texts, custom and transverse
// sizes, trays, media, finishing, colour, resolutions and sharpening.

#include "PrinterTypeFixture.h"

#include "core/HalvionPrefs.h"
#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobs/PPDNames.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"

#include <cmath>

namespace {

using namespace printer_test;
using Names = std::vector<std::wstring>;

// Asks a printer type about its page sizes, trays, media, bins, colours and sharpening, with the
// shipped PPDs of two press models or a small PPD written by the test. The scripted type's name
// picks the PPD, while its description and the press model of the build decide which model
// restrictions apply. Loading puts one type into a registry shared by the program and gives a
// reference to it, so a test that needs another type unloads first and then stops using the old
// reference. Answers given as lists replace what the list held before.
std::string show(const Names& names) {
    std::string text;
    for (const std::wstring& name : names)
        text += "\"" + platform::to_utf8(name) + "\" ";
    return text;
}

// Adds both lists as UTF-8 text to the failure. The failure is reported at this line and not at
// the caller's, so loops that call it set a SCOPED_TRACE first.
void expect_names(const Names& got, const Names& expected) {
    EXPECT_EQ(got, expected) << "got " << show(got) << "\nexpected " << show(expected);
}

// The name finds "DUD11x0.ppd"; the description is the model that the Didav build's page size
// restriction looks for. Features not given here answer 0.
const InterfacePtr<ScriptedTypeObject> dud_type(std::map<int32_t, int32_t> features = {}) {
    return scripted_type(L"DUD11x0", L"DUD1100", std::move(features));
}

class PrinterTypeQueriesTest : public PrinterTypeFixture {
protected:
    // The base class has already made the "Plugins" folder, so the PPDs can be copied straight in.
    // Display units 1 give inches, which the size texts rely on unless a test sets others.
    PrinterTypeQueriesTest() {
        install_press_ppd("DUD11x0.ppd");
        install_press_ppd("RedoRudar12.ppd");
        prefs.set_display_units(1);
    }
    // The reference holds until the types are unloaded.
    PrinterType& dud(std::map<int32_t, int32_t> features = {}) {
        return load(dud_type(std::move(features)));
    }
    PrinterType& redorudar() { return load(scripted_type(L"RedoRudar12", L"RedoRudar 12")); }

    // Declared before the preferences, so the scoped registry is in place when they are
    // constructed and is still there when they are destroyed.
    test_support::ScopedRegistry registry;
    HalvionPrefs prefs;
};

TEST_F(PrinterTypeQueriesTest, PageSizesFollowTheTrayAndTheModelRestriction) {
    // TabloidExtraE is the size to watch. It is left out just when the build is Didav's and the
    // description is DUD1100: DUD1150 has it in the same build, and DUD1100 has it in the other
    // one. The tray then narrows the list further, as tray 2 takes no transverse sizes. The order
    // stays that of the PPD.
    struct Case {
        const char* name;
        const PressModel& build;
        std::wstring type_name, description, slot;
        Names sizes;
    };
    const PressModel& didav = didav_dud_11x0_model();
    const PressModel& reved = reved_redorudar_12_model();
    const Case cases[] = {
        {"DUD1100, any tray",
         didav,
         L"DUD11x0",
         L"DUD1100",
         L"",
         {L"Letter", L"Letter.Transverse", L"Legal", L"Tabloid", L"TabloidExtra", L"A4",
          L"A4.Transverse", L"A3", L"SRA3"}},
        {"another DUD, any tray",
         didav,
         L"DUD11x0",
         L"DUD1150",
         L"",
         {L"Letter", L"Letter.Transverse", L"Legal", L"Tabloid", L"TabloidExtra", L"TabloidExtraE",
          L"A4", L"A4.Transverse", L"A3", L"SRA3"}},
        {"DUD1100, tray 1",
         didav,
         L"DUD11x0",
         L"DUD1100",
         L"Tray1",
         {L"Letter", L"Letter.Transverse", L"Legal", L"Tabloid", L"A4", L"A4.Transverse", L"A3"}},
        {"DUD1100, tray 2",
         didav,
         L"DUD11x0",
         L"DUD1100",
         L"Tray2",
         {L"Letter", L"Legal", L"Tabloid", L"A4", L"A3"}},
        {"DUD1100, tray 3",
         didav,
         L"DUD11x0",
         L"DUD1100",
         L"Tray3",
         {L"Letter", L"Legal", L"Tabloid", L"TabloidExtra", L"A4", L"A3", L"SRA3"}},
        {"a build without the restriction",
         reved,
         L"DUD11x0",
         L"DUD1100",
         L"Tray3",
         {L"Letter", L"Legal", L"Tabloid", L"TabloidExtra", L"TabloidExtraE", L"A4", L"A3",
          L"SRA3"}},
        {"RedoRudar, tray 1",
         reved,
         L"RedoRudar12",
         L"RedoRudar 12",
         L"Tray1",
         {L"A4", L"A4.Transverse", L"A3", L"Letter", L"Letter.Transverse", L"Legal", L"Tabloid"}},
        {"RedoRudar, tray 2",
         reved,
         L"RedoRudar12",
         L"RedoRudar 12",
         L"Tray2",
         {L"A4", L"A3", L"SRA3", L"Letter", L"Legal", L"Tabloid", L"TabloidExtra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be in place before the type is loaded and stay until its last question, because the
        // restriction depends on the build.
        const ScopedPressModel build(c.build);
        PrinterType& type = load(scripted_type(c.type_name, c.description));
        // The stale entry would survive if the call added to the list instead of replacing it.
        Names sizes{L"stale"};
        type.get_page_sizes_for_slot(c.slot, sizes);
        EXPECT_EQ(sizes, c.sizes) << "got " << show(sizes);
        // An empty tray name means any tray, so it has to give the same list as the call that
        // takes no tray.
        if (c.slot.empty()) {
            type.get_page_sizes(sizes);
            EXPECT_EQ(sizes, c.sizes) << "got " << show(sizes);
        }
        Names choices;
        type.get_page_size_choices(600, 600, choices, c.slot);
        // The restriction and the tray must cut both lists alike; otherwise a choice's position
        // would stand for another size.
        EXPECT_EQ(choices.size(), c.sizes.size()) << "one choice text per size";
        // load() expects exactly one registered type, so this one goes before the next pass. The
        // reference is not used after this.
        unload_printer_types();
    }
}

TEST_F(PrinterTypeQueriesTest, PageSizeChoicesShowTheSizeInTheDisplayUnits) {
    PrinterType& type = dud();
    // Units 1, 2 and 3 are inches, centimetres and dots. Dots use the resolution of each
    // direction: at 800 x 400, Letter is 8.5 x 800 = 6800 wide and 11 x 400 = 4400 high. SRA3 is
    // 907 points wide, and 907 / 72 x 800 = 10077.78.
    struct Case {
        int32_t units;
        std::wstring letter, sra3;
    };
    const Case cases[] = {
        {1, L"Letter (8.50 x 11.00 in)", L"SRA3 (12.60 x 17.72 in)"},
        {2, L"Letter (21.59 x 27.94 cm)", L"SRA3 (32.00 x 45.01 cm)"},
        {3, L"Letter (6800.00 x 4400.00 dots)", L"SRA3 (10077.78 x 7088.89 dots)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        // The type was loaded before this change, so the units are read when the texts are made
        // and not kept from loading.
        prefs.set_display_units(c.units);
        Names choices;
        type.get_page_size_choices(800, 400, choices, L"Tray3");
        // Tray 3 takes seven sizes, with Letter first and SRA3 last, which makes the two ends easy
        // to check. The assertion also keeps front() and back() off an empty list.
        ASSERT_EQ(choices.size(), 7u);
        EXPECT_EQ(choices.front(), c.letter);
        EXPECT_EQ(choices.back(), c.sra3);
    }
    // The values just outside 1 to 3. They raise an error that names the number, with no fallback
    // to inches.
    for (const int32_t units : {0, 4}) {
        prefs.set_display_units(units);
        Names choices;
        try {
            type.get_page_size_choices(800, 400, choices, L"");
            // Reached when nothing was thrown; without it the test would pass in silence.
            ADD_FAILURE() << "units " << units << " were taken";
        } catch (const osl_logic_error& e) {
            EXPECT_EQ(e.what(), format_text1(499, std::to_wstring(units)));
        }
    }
}

TEST_F(PrinterTypeQueriesTest, SizesAreFoundByTheirDimensionsElseNamedAsCustomSizes) {
    PrinterType& type = dud();
    // PPD sizes are in points of 1/72 inch and the type's answers in inches, so A4 is 595 / 72 by
    // 842 / 72.
    constexpr double point = 1.0 / 72;
    const double a4_width = 595 * point;
    const double a4_height = 842 * point;
    // The sides match either way round, so 11 x 8.5 is still Letter, and the flag alone decides on
    // the transverse name. A difference of 0.01 inch is tolerated, but a whole point (about 0.014)
    // is not: 596 / 72 = 8.28, which becomes a custom size. Custom names carry two decimals, and
    // the transverse suffix where asked for.
    struct Case {
        double width, height;
        bool transverse;
        std::wstring name;
    };
    const Case cases[] = {
        {11, 8.5, false, L"Letter"},
        {8.5, 11, true, L"Letter.Transverse"},
        {a4_width + 0.01, a4_height, false, L"A4"},
        {a4_width, a4_height - 0.01, true, L"A4.Transverse"},
        {a4_width + point, a4_height, false, L"Custom8.28x11.69"},
        {8.3, 5.8, false, L"Custom8.30x5.80"},
        {8.3, 5.8, true, L"Custom8.30x5.80.Transverse"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type.find_page_size_by_dimensions(c.width, c.height, c.transverse), c.name)
            << c.width << " x " << c.height;
}

TEST_F(PrinterTypeQueriesTest, CustomSizesAreReadFromTheirNames) {
    PrinterType& type = dud();
    // Transverse counts just when it ends the name: with ".Extra" behind it the size is still
    // read, but as SEF. A name that starts with "Custom" and has no readable size gets the general
    // text and 1 x 1 inch.
    struct Case {
        std::wstring name;
        std::wstring text;
        double width, height;
    };
    const std::wstring custom_size = get_text(497);
    const Case cases[] = {
        {L"Custom8.50x11.00", L"8.50 x 11.00 SEF", 8.5, 11},
        {L"Custom8.50x11.00.Transverse", L"8.50 x 11.00 LEF", 8.5, 11},
        {L"Custom8.50x11.00.Transverse.Extra", L"8.50 x 11.00 SEF", 8.5, 11},
        {L"Custom", custom_size, 1, 1},
        {L"CustomWide", custom_size, 1, 1},
        {L"Legal", L"Legal", 8.5, 14},
        {L"A4.Transverse", L"A4 LEF", 595.0 / 72, 842.0 / 72},
        // An unknown size has no text, and the PPD's default size's paper.
        {L"Folio", L"", 8.5, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.name));
        EXPECT_EQ(type.get_page_size_text(c.name), c.text);
        // Zero is no expected result, so a call that left the values alone would fail.
        double width = 0;
        double height = 0;
        type.get_paper_dimension(c.name, width, height);
        // Compared with a small tolerance, as sizes such as 595 / 72 have no exact binary value.
        EXPECT_NEAR(width, c.width, 1e-6);
        EXPECT_NEAR(height, c.height, 1e-6);
    }
    EXPECT_EQ(format_page_size_label(L"Letter"), custom_size) << "a PPD size is no custom size";
    // Starts as true so that the false below proves the parser wrote it.
    bool transverse = true;
    double width = 0;
    double height = 0;
    // An unknown ending does not make the name invalid: the parser still answers true and just
    // leaves the size not transverse.
    EXPECT_TRUE(
        parse_custom_page_size(L"Custom8.50x11.00.Transverse.Extra", width, height, &transverse));
    EXPECT_FALSE(transverse);
}

TEST_F(PrinterTypeQueriesTest, SizeFactsComeFromThePPD) {
    PrinterType& type = redorudar();
    // The index counts in the PPD's order: A4, A4.Transverse, A3. Names are compared exactly, so
    // "a3" is not found and gives -1.
    EXPECT_EQ(type.find_page_size(L"A3"), 2);
    EXPECT_EQ(type.find_page_size(L"a3"), -1);
    EXPECT_EQ(type.get_default_page_size(), L"A4");
    // A transverse size gives 1. A plain one gives 0, and so does a size the PPD does not know, so
    // 0 does not prove that the size exists.
    EXPECT_EQ(type.get_leading_edge(L"Letter.Transverse"), 1);
    EXPECT_EQ(type.get_leading_edge(L"Letter"), 0);
    EXPECT_EQ(type.get_leading_edge(L"Folio"), 0);
    // A known size with no entry under this key gives an empty text and no error.
    EXPECT_EQ(type.get_page_size_info(L"A4", L"Family"), L"");
}

TEST_F(PrinterTypeQueriesTest, TraysWithAndWithoutTheManualOnes) {
    // The two manual trays stand between the others, so leaving them out shifts the positions of
    // what follows.
    write_ppd("Manual.ppd", "*% Device Name: Manual Press\n"
                            "*InputSlot Tray1/Tray 1: \"1\"\n"
                            "*InputSlot Manual/Manual: \"m\"\n"
                            "*InputSlot ManualFeed/Manual Feed: \"mf\"\n"
                            "*InputSlot Tray2/Tray 2: \"2\"\n");
    PrinterType& type = load(scripted_type(L"Manual", L""));
    Names slots;
    // False leaves out both Manual and ManualFeed.
    type.get_input_slots(slots, false);
    expect_names(slots, {L"Tray1", L"Tray2"});
    type.get_input_slots(slots, true);
    expect_names(slots, {L"Tray1", L"Manual", L"ManualFeed", L"Tray2"});
    // Indexes count the manual trays as well. Tray2 is second in the short list but has index 3
    // here, so a position in the short list must not be used as an index.
    EXPECT_EQ(type.get_input_slot_name(2), L"ManualFeed");
    // There are four trays, so index 4 is one past the end and gives an empty name.
    EXPECT_EQ(type.get_input_slot_name(4), L"");
    // An empty tray name has a catalogue text of its own, while an unknown tray has an empty text;
    // the two must not be mixed up.
    EXPECT_EQ(type.get_input_slot_text(L""), get_text(496));
    EXPECT_EQ(type.get_input_slot_text(L"ManualFeed"), L"Manual Feed");
    EXPECT_EQ(type.get_input_slot_text(L"Tray9"), L"");
    EXPECT_EQ(type.find_input_slot(L"Tray2"), 3);
    EXPECT_EQ(type.find_input_slot(L"tray2"), -1);
}

TEST_F(PrinterTypeQueriesTest, TheTraysAPageSizeOrAMediaAllow) {
    // The trays left once the PPD's constraints on one media or one size are applied. Constraints
    // only take trays away, so Folio, a size the PPD does not know, keeps all four.
    struct SlotCase {
        std::wstring type_name, description;
        bool by_media;
        std::wstring name;
        Names slots;
    };
    const SlotCase slot_cases[] = {
        {L"DUD11x0", L"DUD1100", true, L"Transparency", {L"Tray1", L"Tray2", L"Manual"}},
        {L"DUD11x0", L"DUD1100", true, L"DUDCover", {L"Tray1", L"Tray2", L"Manual"}},
        {L"DUD11x0", L"DUD1100", false, L"SRA3", {L"Tray3", L"Manual"}},
        {L"DUD11x0", L"DUD1100", false, L"Folio", {L"Tray1", L"Tray2", L"Tray3", L"Manual"}},
        {L"RedoRudar12", L"RedoRudar 12", true, L"Transparency", {L"Manual"}},
        {L"RedoRudar12", L"RedoRudar 12", true, L"Design", {L"Tray1", L"Tray2", L"Manual"}},
        {L"RedoRudar12", L"RedoRudar 12", false, L"TabloidExtra", {L"Tray2", L"Manual"}},
        {L"RedoRudar12", L"RedoRudar 12", false, L"Letter.Transverse", {L"Tray1", L"Manual"}},
    };
    for (const SlotCase& c : slot_cases) {
        SCOPED_TRACE(platform::to_utf8(c.type_name + L" " + c.name));
        // The cases change between the two presses, so each pass loads its own type and unloads it
        // at the end.
        PrinterType& type = load(scripted_type(c.type_name, c.description));
        Names slots;
        if (c.by_media)
            type.get_slots_for_media_type(c.name, slots);
        else
            type.get_slots_for_page_size(c.name, slots);
        expect_names(slots, c.slots);
        unload_printer_types();
    }

    // The loop unloaded its last type, so the registry is empty again for this one.
    PrinterType& type = dud();

    // The trays must suit both the size and the media. SRA3 allows Tray3 and Manual, and
    // Transparency allows Tray1, Tray2 and Manual, so together they leave Manual, which is then
    // chosen. Where several remain, a forbidden tray is cleared to empty and the choice is left
    // open.
    struct Case {
        const char* name;
        std::wstring slot, page_size, media;
        bool changed;
        std::wstring slot_after;
    };
    const Case cases[] = {
        {"an allowed tray stays", L"Tray1", L"Letter", L"NormalBond", false, L"Tray1"},
        {"a forbidden tray, two allowed", L"Tray1", L"SRA3", L"NormalBond", true, L""},
        {"no tray, two allowed", L"", L"SRA3", L"NormalBond", false, L""},
        {"no tray, one allowed", L"", L"SRA3", L"Transparency", true, L"Manual"},
        {"a tray the media forbids", L"Tray3", L"A4", L"DUDCover", true, L""},
        {"a forbidden tray, one allowed", L"Tray2", L"TabloidExtra", L"DUDCover", true, L"Manual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call changes the tray in place, so it gets a copy. Its answer tells whether the tray
        // changed: an empty tray that stays empty gives false.
        std::wstring slot = c.slot;
        EXPECT_EQ(type.find_input_slot_for(slot, c.page_size, c.media), c.changed);
        EXPECT_EQ(slot, c.slot_after);
    }
}

TEST_F(PrinterTypeQueriesTest, MediaTypesWithTheirClassesAndWeights) {
    PrinterType& type = dud();
    Names media;
    type.get_media_types(media);
    // Nine in all; tray 3 below takes seven of them, without Transparency and DUDCover.
    EXPECT_EQ(media.size(), 9u);
    // The same list is used again without being cleared, since the call replaces its content.
    type.get_media_types_for_slot(L"Tray3", media);
    expect_names(media, {L"NormalBond", L"HWBond", L"EHWBond", L"Superwhite", L"Commercial",
                         L"Publication", L"Design"});
    EXPECT_EQ(type.get_default_media_type(), L"NormalBond");
    EXPECT_EQ(type.get_media_type_text(L"DUDCover"), L"Cover Stock");
    EXPECT_EQ(type.get_media_type_text(L"Vellum"), L"");
    // The seventh media in the PPD's order, counted from 0.
    EXPECT_EQ(type.find_media_type(L"Design"), 6);
    EXPECT_EQ(type.get_media_type_info(L"Design", L"Family"), L"");
    // Written over two lines.
    EXPECT_EQ(type.get_media_class(L"DUDCover"), L"Cover");
    EXPECT_EQ(type.get_media_weight(L"DUDCover"), 220.0);
    EXPECT_EQ(type.get_media_class(L"Vellum"), L"");
    // An unknown media weighs 0 and has an empty class. Film is also looked up with weight 0
    // below, so a weight of 0 alone does not mark a media as unknown.
    EXPECT_EQ(type.get_media_weight(L"Vellum"), 0.0);

    // Class and weight must both fit, but the weight need not be equal: 215.5 finds DUDCover,
    // whose weight above is 220. Bond at 100 finds nothing although 103 does, so the nearest
    // weight is not simply taken. A class the PPD does not have gives an empty name.
    struct Case {
        std::wstring media_class;
        double weight;
        std::wstring media;
    };
    const Case cases[] = {
        {L"Bond", 75, L"NormalBond"},    {L"Bond", 103, L"HWBond"},      {L"Bond", 100, L""},
        {L"Coated", 92, L"Publication"}, {L"Film", 0, L"Transparency"},  {L"coated", 120, L""},
        {L"Gloss", 174.9, L"Design"},    {L"Cover", 215.5, L"DUDCover"}, {L"Plain", 75, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type.find_media_type_by_class(c.media_class, c.weight), c.media)
            << platform::to_utf8(c.media_class) << " " << c.weight;
    // Makes room for the other press; the first reference is not used beyond this line.
    unload_printer_types();

    PrinterType& reved = redorudar();
    reved.get_media_types_for_slot(L"Tray1", media);
    expect_names(media, {L"NormalBond", L"HWBond", L"EHWBond", L"Superwhite", L"Commercial",
                         L"Publication", L"Design"});
    // One more than tray 1 takes: on this press Transparency is allowed in the manual tray alone.
    reved.get_media_types_for_slot(L"Manual", media);
    EXPECT_EQ(media.size(), 8u);
    EXPECT_EQ(reved.find_media_type_by_class(L"Film", 0), L"Transparency")
        << "its code over two lines";
}

TEST_F(PrinterTypeQueriesTest, TwoSidedPrintingNeedsTheFeatureAndNoConstraint) {
    // An empty name puts no condition on that part, and neither does one the PPD does not know, so
    // the last case is allowed although none of its three names exists. One forbidden part is
    // enough to refuse.
    struct Case {
        std::wstring slot, media, page_size;
        bool allowed;
    };
    const Case cases[] = {
        {L"Tray1", L"NormalBond", L"Letter", true},
        {L"", L"", L"", true},
        {L"Manual", L"", L"", false},
        {L"", L"Transparency", L"", false},
        {L"Tray1", L"DUDCover", L"A4", false},
        {L"Tray9", L"Vellum", L"Folio", true},
    };
    // A type without the feature refuses even the first combination of the table, so the feature
    // is needed before the PPD's constraints matter.
    PrinterType& without = dud();
    EXPECT_FALSE(without.is_duplex_allowed(L"Tray1", L"NormalBond", L"Letter"));
    // The feature belongs to the type object, so a second type is loaded to turn it on.
    unload_printer_types();
    PrinterType& type = dud({{HvDoesDuplexing, 1}});
    for (const Case& c : cases)
        EXPECT_EQ(type.is_duplex_allowed(c.slot, c.media, c.page_size), c.allowed)
            << platform::to_utf8(c.slot + L" " + c.media + L" " + c.page_size);
}

TEST_F(PrinterTypeQueriesTest, StapleLocationsFollowTheMediaAndTheSize) {
    PrinterType& type = dud();
    // Stale entries in both lists show that both are replaced.
    Names keywords{L"stale"};
    Names texts{L"stale"};
    // The two lists run in parallel: the text at a position belongs to the keyword at the same
    // position.
    type.get_staple_locations(L"NormalBond", L"Letter", keywords, texts);
    expect_names(keywords, {L"None", L"TopLeft", L"Left", L"TopRight"});
    expect_names(texts, {L"None", L"Top Left", L"Left Side", L"Top Right"});
    // None is left even where the media or the size allows no staples, so the list is not empty.
    type.get_staple_locations(L"Transparency", L"Letter", keywords, texts);
    expect_names(keywords, {L"None"});
    type.get_staple_locations(L"NormalBond", L"SRA3", keywords, texts);
    expect_names(texts, {L"None"});
}

TEST_F(PrinterTypeQueriesTest, TheSorterStaplerBinNeedsATypeThatHasOne) {
    // SRT depends on two separate conditions. The Didav build hides it from a type whose feature
    // is 0, while the other build shows it with the same 0. Apart from that, a size can rule it
    // out, as SRA3 does even with the feature set.
    struct Case {
        const char* name;
        const PressModel& build;
        int32_t sorter_stapler;
        std::wstring page_size;
        Names bins;
    };
    const Case cases[] = {
        {"with a sorter stapler",
         didav_dud_11x0_model(),
         1,
         L"Letter",
         {L"None", L"FaceUp", L"SRT"}},
        {"a size it does not take", didav_dud_11x0_model(), 1, L"SRA3", {L"None", L"FaceUp"}},
        {"without a sorter stapler", didav_dud_11x0_model(), 0, L"Letter", {L"None", L"FaceUp"}},
        {"a build without the bin's rule",
         reved_redorudar_12_model(),
         0,
         L"Letter",
         {L"None", L"FaceUp", L"SRT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the type is loaded, since the rule for the bin comes from the build.
        const ScopedPressModel build(c.build);
        PrinterType& type = dud({{HvHasSorterStapler, c.sorter_stapler}});
        Names bins;
        type.get_output_bins(bins, c.page_size);
        EXPECT_EQ(bins, c.bins) << "got " << show(bins);
        unload_printer_types();
    }
    PrinterType& type = dud();
    // The text is found although this type has no sorter stapler: looking up a name does not ask
    // whether the bin is on offer.
    EXPECT_EQ(type.get_output_bin_text(L"SRT"), L"Sorter Stapler");
    EXPECT_EQ(type.get_output_bin_text(L"Top"), L"");
    EXPECT_EQ(type.get_default_output_bin(), L"None");
}

TEST_F(PrinterTypeQueriesTest, ColourTypesAndResolutions) {
    PrinterType& type = dud();
    // The default colour type is one of those the press has. It also has type 1, so a check for
    // support must use has_color_type() and not compare with this value.
    EXPECT_EQ(type.get_color_type(), 4);
    EXPECT_TRUE(type.has_color_type(4));
    EXPECT_TRUE(type.has_color_type(1));
    EXPECT_FALSE(type.has_color_type(2));
    EXPECT_FALSE(type.has_color_type(8));
    double x = 0;
    double y = 0;
    type.get_default_resolution(x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 400);
    // The order of the two numbers matters: 800 x 400 is offered and 400 x 800 is not.
    EXPECT_TRUE(type.has_resolution(800, 400));
    EXPECT_FALSE(type.has_resolution(400, 800));
    Names texts;
    type.get_resolution_texts(texts);
    expect_names(texts, {L"400 x 400 dpi", L"800 x 400 dpi"});
    // Indexes follow the order of the texts above, so 1 is 800 x 400. Index 2 is past the end and
    // is answered with false.
    EXPECT_TRUE(type.get_resolution(1, x, y));
    EXPECT_EQ(x, 800);
    EXPECT_FALSE(type.get_resolution(2, x, y));
    EXPECT_FALSE(type.is_expanded());
    unload_printer_types();

    // RGB is the default here although CMYK comes first, so the answer 2 below comes from the
    // default line and not from the first entry. The version line carries the word "expanded",
    // which the shipped PPD's answer above shows is not the usual case.
    write_ppd("Rgb.ppd", "*% Device Name: RGB Press\n"
                         "*% PPD Version: 2.0 expanded\n"
                         "*DefaultColorModel: RGB\n"
                         "*ColorModel CMYK/Colour: \"c\"\n"
                         "*ColorModel RGB/RGB: \"r\"\n");
    PrinterType& rgb = load(scripted_type(L"Rgb", L""));
    EXPECT_EQ(rgb.get_color_type(), 2);
    EXPECT_TRUE(rgb.has_color_type(2));
    EXPECT_FALSE(rgb.has_color_type(1));
    EXPECT_TRUE(rgb.is_expanded());
}

TEST_F(PrinterTypeQueriesTest, SharpeningIsTheServersOrThePlugInsChoice) {
    // Without HvDefaultSharpening the plug-in's own numbers are ignored: its 7 for low does not
    // appear, and levels 2 and 3 give the server's 4 and 5. With that feature at 2, levels 1 to 3
    // give the plug-in's low, medium and high numbers.
    struct Case {
        const char* name;
        std::map<int32_t, int32_t> features;
        int32_t algorithms[5]; // levels 0 to 4
    };
    const Case cases[] = {
        {"the server's", {{HvLowSharpenAlgorithm, 7}}, {0, 0, 4, 5, 0}},
        {"the plug-in's",
         {{HvDefaultSharpening, 2},
          {HvLowSharpenAlgorithm, 1},
          {HvMediumSharpenAlgorithm, 2},
          {HvHighSharpenAlgorithm, 6}},
         {0, 1, 2, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterType& type = dud(c.features);
        // Levels 0 and 4 lie on either side of low, medium and high, and give 0 whoever makes the
        // choice.
        for (int32_t level = 0; level <= 4; ++level)
            EXPECT_EQ(type.get_sharpen_algorithm(level), c.algorithms[level]) << "level " << level;
        unload_printer_types();
    }
}

} // namespace
