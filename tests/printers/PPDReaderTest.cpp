// The PPD reader: which lines it takes, what each gives, and how it ends.

#include "PPDFixture.h"

#include "core/ScopedSystemLog.h"
#include "foundation/LocaleGuard.h"
#include "foundation/osl_exception.h"
#include "jobs/PPDNames.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Short PPD texts, and a few files, go through the reader, and the PPDData that comes back is
// compared with what each must give. Most tests are tables: a row names its case, holds its text
// and lists the expected values, and SCOPED_TRACE puts the row into a failure's message. The rows
// rest on two stages, since options are gathered line by line while defaults become indices and
// constraints are sorted by the end. Tests that check messages open the English catalogue first,
// and those about encodings or decimal signs set the locale before they parse.
enum class Group { input_slot, page_size, media_type, output_bin, staple_location, resolution };

// Lets one table check six kinds of list. Page sizes and resolutions have element types of their
// own, so the iterator pair converts each element to its PPDOption part and drops the rest, such
// as widths. The result is a copy because the caller passes a temporary PPDData, which is gone
// once the call's full expression ends; a reference into it would dangle.
std::vector<PPDOption> options_of(const PPDData& data, Group group) {
    switch (group) {
    case Group::input_slot:
        return data.input_slots;
    case Group::media_type:
        return data.media_types;
    case Group::output_bin:
        return data.output_bins;
    case Group::staple_location:
        return data.staple_locations;
    case Group::page_size:
        return {data.page_sizes.begin(), data.page_sizes.end()};
    case Group::resolution:
        return {data.resolutions.begin(), data.resolutions.end()};
    }
    // Every enumerator returns above, so this is reached only by a value outside the enum. With no
    // default case, a compiler can still warn when a new enumerator is not handled.
    return {};
}

TEST(PPDReader, OptionLinesGiveNameTranslationAndCode) {
    // The hexadecimal rows form a pair. In a translation <D7> becomes the one character U+00D7 and
    // <3A> a colon that does not end the translation, while in code <00FF> is PostScript and stays
    // as written. Blanks count too: the one before the colon stays in "Upper ".
    const struct {
        const char* name;
        std::string ppd;
        Group group;
        // The size of the whole list, so a line wrongly taken as an option fails the row even when
        // the first entry is right.
        size_t count;
        PPDOption first;
    } cases[] = {
        {"translation",
         "*InputSlot Tray1/Tray 1: \"<</MediaPosition 1>> setpagedevice\"\n",
         Group::input_slot,
         1,
         {"Tray1", L"Tray 1", "<</MediaPosition 1>> setpagedevice"}},
        {"no translation: the name stands for it",
         "*OutputBin Upper: \"1 dict\"\n",
         Group::output_bin,
         1,
         {"Upper", L"Upper", "1 dict"}},
        {"empty translation", "*OutputBin Face/: \"\"\n", Group::output_bin, 1, {"Face", L"", ""}},
        {"blank before the colon",
         "*OutputBin Upper/Upper : \"x\"\n",
         Group::output_bin,
         1,
         {"Upper", L"Upper ", "x"}},
        {"tabs between the words",
         "*InputSlot\tTray2/Tray 2:\t\"<</MediaPosition 2>>\"\n",
         Group::input_slot,
         1,
         {"Tray2", L"Tray 2", "<</MediaPosition 2>>"}},
        {"hex substrings in the translation",
         "*PageSize Photo/4<D7>6 in<3A> Photo: \"p\"\n",
         Group::page_size,
         1,
         {"Photo", L"4\u00D76 in: Photo", "p"}},
        {"a translation's '<' without hex stays",
         "*PageSize Small/< 5 in <x>: \"s\"\n",
         Group::page_size,
         1,
         {"Small", L"< 5 in <x>", "s"}},
        {"hex strings in code stay as written",
         "*StapleLocation Left/Left: \"<</Staple 3 /Pattern <00FF> >> setpagedevice\"\n",
         Group::staple_location,
         1,
         {"Left", L"Left", "<</Staple 3 /Pattern <00FF> >> setpagedevice"}},
        {"code over several lines, then *End",
         "*PageSize Letter/Letter: \"\n  <</PageSize [612 792]>>\n  setpagedevice\"\n*End\n",
         Group::page_size,
         1,
         {"Letter", L"Letter", "\n  <</PageSize [612 792]>>\n  setpagedevice"}},
        {"code over several lines keeps its CR LF",
         "*PageSize Letter/Letter: \"\r\n  <</PageSize [612 792]>> setpagedevice\"\r\n*End\r\n",
         Group::page_size,
         1,
         {"Letter", L"Letter", "\r\n  <</PageSize [612 792]>> setpagedevice"}},
        {"a keyword line inside code is code",
         "*InputSlot Top/Top: \"\n*InputSlot Inner/Inner: x\n\"\n*End\n",
         Group::input_slot,
         1,
         {"Top", L"Top", "\n*InputSlot Inner/Inner: x\n"}},
        {"Spooler is never an input slot",
         "*InputSlot Spooler/Spooler: \"\"\n*InputSlot SpoolerTray/Spooler Tray: \"t\"\n",
         Group::input_slot,
         1,
         {"SpoolerTray", L"Spooler Tray", "t"}},
        {"input slot without a colon: the code is the line's",
         "*InputSlot Upper/Tray 1 \"<<x>>\"\n",
         Group::input_slot,
         1,
         {"Upper", L"Tray 1 \"<<x>>\"", "<<x>>"}},
        {"media type without a colon: no code",
         "*MediaType Plain/Plain \"<<x>>\"\n",
         Group::media_type,
         1,
         {"Plain", L"Plain \"<<x>>\"", ""}},
        {"default lines are no options",
         "*DefaultPageSize: A4\n*PageSize A4/A4: \"a\"\n",
         Group::page_size,
         1,
         {"A4", L"A4", "a"}},
        {"page regions are no page sizes", "*PageRegion A4/A4: \"r\"\n", Group::page_size, 0, {}},
        {"resolution",
         "*Resolution 600dpi/600 dpi: \"<</HWResolution [600 600]>> setpagedevice\"\n",
         Group::resolution,
         1,
         {"600dpi", L"600 dpi", "<</HWResolution [600 600]>> setpagedevice"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PPDOption> options = options_of(parse_ppd(c.ppd), c.group);
        ASSERT_EQ(options.size(), c.count);
        // An empty list has no options[0] to read, and such a row leaves its expected option
        // empty.
        if (c.count == 0)
            continue;
        EXPECT_EQ(options[0].name, c.first.name);
        EXPECT_EQ(options[0].text, c.first.text);
        EXPECT_EQ(options[0].code, c.first.code);
    }
}

TEST(PPDReader, TranslationsAreTheLocalesTextOrElseLatin1) {
    // The same word in two encodings within one text. C3 A4 is the UTF-8 form of U+00E4; a lone E4
    // before an n is not valid UTF-8, so that line alone is read as Latin-1, where E4 is the same
    // letter. The choice is thus made for each translation and not once for the file.
    const std::string ppd =
        "*MediaType Matt/Gl\xC3\xA4nzend: \"\"\n*MediaType Glanz/Gl\xE4nzend: \"\"\n";
    // With no encoding declared, the locale's character type decides the first attempt, so it has
    // to be UTF-8 for the first line to come out as one letter and not two.
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(utf8.switched());
    const PPDData data = parse_ppd(ppd);
    ASSERT_EQ(data.media_types.size(), 2u);
    EXPECT_EQ(data.media_types[0].text, L"Gl\u00E4nzend") << "UTF-8 bytes";
    EXPECT_EQ(data.media_types[1].text, L"Gl\u00E4nzend") << "ISO Latin-1 bytes";
}

// The same bytes read as each encoding a PPD may declare; code keeps its bytes.
TEST(PPDReader, TranslationsAreReadInTheDeclaredEncoding) {
    // Bytes that a declared encoding cannot read become U+FFFD. In "A\xFF\x97" the FF is no
    // Shift-JIS character and 97 lacks its second byte, which makes two of them. A declared UTF-8
    // does not fall back to Latin-1 for a lone E4 either, but None reads it as a file without a
    // declaration would.
    const struct {
        const char* encoding;
        std::string text;
        std::wstring expected;
    } cases[] = {
        {"ISOLatin1", "Gl\xE4nzend", L"Gl\u00E4nzend"},
        {"ISOLatin2", "\xB1\xE6", L"\u0105\u0107"},
        {"ISOLatin5", "\xDE\xFD", L"\u015E\u0131"},
        {"WindowsANSI", "\x80 5 \x96 A4", L"\u20AC 5 \u2013 A4"},
        {"MacStandard", "Gl\x8Anzend", L"Gl\u00E4nzend"},
        {"JIS83-RKSJ", "\x97\x70\x8E\x86", L"\u7528\u7D19"},
        {"JIS83-RKSJ", "\x95\x5C", L"\u8868"}, // its second byte is a backslash
        {"JIS83-RKSJ", "<97 70>", L"\u7528"},  // a hexadecimal substring
        {"JIS83-RKSJ", "A\xFF\x97", L"A\uFFFD\uFFFD"},
        {"UTF-8", "Gl\xC3\xA4nzend \xE7\x94\xA8", L"Gl\u00E4nzend \u7528"},
        {"UTF-8", "Gl\xE4nzend", L"Gl\uFFFDnzend"},
        {"None", "Gl\xE4nzend", L"Gl\u00E4nzend"},
    };
    // Under a UTF-8 locale the Latin-2, Windows, Macintosh and Shift-JIS rows cannot come out
    // right by way of the locale, so a pass shows that the declared encoding was used.
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    ASSERT_TRUE(utf8.switched());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoding) + " " + c.text);
        // The code holds the same bytes as the translation, so a reader that converted the whole
        // line, or decoded <97 70> in code, would fail the comparison below.
        const std::string code = "(" + c.text + ") pop";
        // The row's text stands in four places: a media type's translation, its code, an
        // installable option's title and a choice's translation. The encoding therefore has to
        // reach the lines inside the group as well as the main keywords.
        const PPDData data =
            parse_ppd("*LanguageEncoding: "s + c.encoding + "\n*MediaType M/" + c.text + ": \"" +
                      code + "\"\n*OpenGroup: InstallableOptions\n*OpenUI *Opt/" + c.text +
                      ": Boolean\n*Opt True/" + c.text + ": \"%\"\n*CloseUI: *Opt\n");
        ASSERT_EQ(data.media_types.size(), 1u);
        EXPECT_EQ(data.media_types[0].text, c.expected);
        EXPECT_EQ(data.media_types[0].code, code);
        ASSERT_EQ(data.installable_options.size(), 1u);
        EXPECT_EQ(data.installable_options[0].text, c.expected);
        // at() throws on an empty list, so a lost choice fails the test instead of reading past
        // the end.
        EXPECT_EQ(data.installable_options[0].choices.at(0).text, c.expected);
    }
}

TEST(PPDReader, AJapanesePPDReadsItsTranslations) {
    // The folder macro has to expand to a string literal, since it is joined to the file name by
    // literal concatenation.
    const PPDData data = read_ppd_file(
        std::filesystem::path(VARONYX_PRINTER_FIXTURES "/shift-jis-translations.ppd").wstring());
    ASSERT_EQ(data.page_sizes.size(), 2u);
    EXPECT_EQ(data.page_sizes[0].text, L"A4 \u7528\u7D19");
    EXPECT_EQ(data.page_sizes[1].text, L"\u8868");
    // As a translation 95 5C is the one character U+8868, but in code it stays two bytes. The
    // second is a backslash, which must be neither dropped nor taken as an escape.
    EXPECT_EQ(data.page_sizes[1].code, "(\x95\x5C) pop <</PageSize [595 842]>> setpagedevice");
    ASSERT_EQ(data.input_slots.size(), 1u);
    EXPECT_EQ(data.input_slots[0].text, L"\u30C8\u30EC\u30A4 1");
    ASSERT_EQ(data.installable_options.size(), 1u);
    EXPECT_EQ(data.installable_options[0].text, L"\u4E21\u9762\u30E6\u30CB\u30C3\u30C8");
    // default_choice is an index into choices, so 1 means the second one, whose text is checked
    // next.
    EXPECT_EQ(data.installable_options[0].default_choice, 1);
    EXPECT_EQ(data.installable_options[0].choices[1].text, L"\u672A\u88C5\u7740");
}

TEST(PPDReader, AnEncodingNotInTheTableIsNamedAndTheTextsReadAsWithoutOne) {
    ASSERT_TRUE(test_support::open_english_catalogue());
    // Stands before the parse, so that the line logged during it can be found afterwards.
    ScopedSystemLog log;
    LocaleGuard utf8(LC_CTYPE, "C.UTF-8");
    // The second argument is the file name that the message carries; the bytes read are those of
    // the first. The lone E4 again ends up as Latin-1, and the unknown encoding costs a message
    // but no option.
    const PPDData data =
        parse_ppd("*LanguageEncoding: EBCDIC\n*MediaType M/Gl\xE4nzend: \"\"\n", L"Odd.ppd");
    EXPECT_EQ(data.media_types.at(0).text, L"Gl\u00E4nzend");
    log.expect_error_line(format_text2(0x7000F, L"Odd.ppd", L"EBCDIC"));
}

// A damaged copy whose string lost its closing quote: before, the string ran
// on to the next quote and took the lines between with it.
TEST(PPDReader, AStringNotClosedBeforeTheNextKeywordLosesOnlyItsLine) {
    ASSERT_TRUE(test_support::open_english_catalogue());
    ScopedSystemLog log;
    const std::wstring path =
        std::filesystem::path(VARONYX_PRINTER_FIXTURES "/unclosed-quote.ppd").wstring();
    const PPDData data = read_ppd_file(path);
    log.expect_error_line(format_text2(0x7000D, path, L"4"));
    ASSERT_EQ(data.page_sizes.size(), 1u);
    EXPECT_EQ(data.page_sizes[0].name, "A3");
    EXPECT_EQ(data.page_sizes[0].code, "<</PageSize [842 1191]>> setpagedevice");
    ASSERT_EQ(data.input_slots.size(), 2u);
    EXPECT_EQ(data.input_slots[1].code, "\n  <</ManualFeed true>> setpagedevice")
        << "a block *End closes stays whole";
    EXPECT_EQ(data.constraints.size(), 2u);

    const struct {
        const char* name;
        std::string ppd;
        // The slots that survive, in file order. In the second row A's string does find a closing
        // quote, but no *End follows it, so the keyword line inside is believed: B becomes a slot
        // and A is dropped. With *End after it, the same shape is one string, as the row "a
        // keyword line inside code is code" of the option table shows.
        std::vector<std::string> slots;
        std::wstring line;
    } cases[] = {
        {"CR LF line ends count once",
         "*%\r\n*InputSlot A/A: \"a\r\n*InputSlot B/B: \"b\"\r\n",
         {"B"},
         L"2"},
        {"a keyword inside a string closed without *End",
         "*InputSlot A/A: \"\n*InputSlot B/B: x\n\"\n*InputSlot C/C: \"c\"\n",
         {"B", "C"},
         L"1"},
        {"the file's end", "*InputSlot A/A: \"a\"\n\n*InputSlot B/B: \"b\n  b\n", {"A"}, L"3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> slots;
        for (const PPDOption& slot : parse_ppd(c.ppd, L"Damaged.ppd").input_slots)
            slots.push_back(slot.name);
        EXPECT_EQ(slots, c.slots);
        // Each row's parse has to report its own line number, so the check is made inside the
        // loop, before the next row logs anything.
        log.expect_error_line(format_text2(0x7000D, L"Damaged.ppd", c.line));
    }
}

TEST(PPDReader, AFileListsAtMostTheBoundOfEachKind) {
    ASSERT_TRUE(test_support::open_english_catalogue());
    ScopedSystemLog log;
    // Numbers the first option of every line, so the n constraints all differ and the count could
    // not shrink even if equal ones were merged.
    const auto constraints = [](size_t n) {
        std::string ppd;
        for (size_t i = 0; i < n; ++i)
            ppd += "*UIConstraints: *A " + std::to_string(i) + " *B\n";
        return ppd;
    };
    // The largest real printer files list some 9,000 constraints: many times
    // that is read whole, with nothing said.
    EXPECT_EQ(parse_ppd(constraints(5 * 9244), L"Canon.ppd").constraints.size(), 5u * 9244);
    // Looks at how each captured line ends instead of asking for an empty log, so lines with
    // another ending do not fail the test.
    for (const std::wstring& line : log.lines())
        EXPECT_FALSE(line.ends_with(L"\t1")) << platform::to_utf8(line);

    // Past the bound the first entries are kept and the rest left out, told
    // once for the kind; the lines after them are still read.
    const std::string after = "*InputSlot Tray9/Tray 9: \"\"\n";
    // Gives size number i the height i, so a height tells which size a dimension line was applied
    // to: S7 becomes 1 by 7. The check on the last kept size at the end of the test depends on
    // this.
    const auto sizes = [](size_t n) {
        std::string ppd;
        for (size_t i = 0; i < n; ++i) {
            const std::string name = "S" + std::to_string(i);
            ppd += "*PageSize " + name + ": \"\"\n*PaperDimension " + name + ": \"1 " +
                   std::to_string(i) + "\"\n";
        }
        return ppd;
    };
    // One row for each list with a bound. The keyword is the one the message must name, and count
    // picks the list to measure; its lambdas capture nothing, so they convert to plain function
    // pointers.
    const struct {
        const char* name;
        std::string ppd;
        std::wstring keyword;
        size_t (*count)(const PPDData&);
    } cases[] = {
        {"page sizes",
         sizes(max_ppd_entries + 3) + "*DefaultPageSize: S" + std::to_string(max_ppd_entries + 1) +
             "\n",
         L"*PageSize", [](const PPDData& d) { return d.page_sizes.size(); }},
        {"constraints", constraints(max_ppd_entries + 3), L"*UIConstraints",
         [](const PPDData& d) { return d.constraints.size(); }},
        {"choices of an installable option",
         [] {
             // This bound holds for the choices of one option, so a single *OpenUI receives all of
             // them.
             std::string ppd = "*OpenGroup: InstallableOptions\n*OpenUI *Opt: PickOne\n";
             for (size_t i = 0; i < max_ppd_entries + 3; ++i)
                 ppd += "*Opt C" + std::to_string(i) + ": \"\"\n";
             // *CloseGroup is needed here: while the group is open, the *InputSlot line appended
             // to each text would be swallowed as one of the group's own, and the row would fail
             // on its slot count.
             return ppd + "*CloseUI: *Opt\n*CloseGroup: InstallableOptions\n";
         }(),
         L"*Opt",
         [](const PPDData& d) {
             // A missing option counts as 0 choices, which fails the comparison without touching
             // element 0 of an empty list.
             return d.installable_options.empty() ? size_t(0)
                                                  : d.installable_options[0].choices.size();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PPDData data = parse_ppd(c.ppd + after, L"Big.ppd");
        // Each text holds three entries more than the bound, so exactly the bound must remain:
        // neither the whole list nor an empty one passes.
        EXPECT_EQ(c.count(data), max_ppd_entries);
        ASSERT_EQ(data.input_slots.size(), 1u) << "the file is read to its end";
        log.expect_error_line(
            format_text3(0x7000E, L"Big.ppd", std::to_wstring(max_ppd_entries), c.keyword));
    }
    // Parses the page size text again to look at its last entry, so that row has to stay first in
    // the table. Its default names S(max_ppd_entries + 1), one of the sizes left out.
    const PPDData sized = parse_ppd(cases[0].ppd, L"Big.ppd");
    log.expect_error_line(
        format_text3(0x7000E, L"Big.ppd", std::to_wstring(max_ppd_entries), L"*PageSize"));
    // The sizes kept are S0 to S(max_ppd_entries - 1), and the last has its own number as height.
    // The next dimension line, for a size left out, carries max_ppd_entries; applied to the last
    // size kept, it would show here as one too many.
    EXPECT_EQ(sized.page_sizes.back().height, double(max_ppd_entries - 1))
        << "a left-out size's dimension changes no size kept";
}

TEST(PPDReader, ResolutionsTakeTheirNumbersFromTheirNames) {
    // A name with an x between two numbers gives both, so 1200x600dpi is 1200 by 600; a single
    // number serves both directions, and a name without one gives 0 and 0. Every row expects
    // exactly one resolution, because the reader adds one when none is listed, made from the
    // default's name or left empty. Index 0 is therefore valid even for a text that says nothing
    // about resolutions.
    const struct {
        const char* name;
        std::string ppd;
        PPDResolution expected;
        int32_t default_index;
    } cases[] = {
        {"one number for both",
         "*Resolution 600dpi/600 dpi: \"c\"\n",
         {{"600dpi", L"600 dpi", "c"}, 600, 600},
         0},
        {"x and y",
         "*Resolution 1200x600dpi: \"\"\n",
         {{"1200x600dpi", L"1200x600dpi", ""}, 1200, 600},
         0},
        {"no number", "*Resolution High/High: \"\"\n", {{"High", L"High", ""}, 0, 0}, 0},
        {"none listed: the default is read as one",
         "*DefaultResolution: 1200x600dpi\n",
         {{"1200x600dpi", L"1200x600dpi", ""}, 1200, 600},
         0},
        {"none listed and no default", "*% nothing\n", {{"", L"", ""}, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PPDData data = parse_ppd(c.ppd);
        ASSERT_EQ(data.resolutions.size(), 1u);
        EXPECT_EQ(data.resolutions[0], c.expected);
        EXPECT_EQ(data.default_resolution, c.default_index);
    }
    // The default is the second entry, so an index of 1 shows that it was looked up by name and
    // not just left at 0.
    const PPDData two = parse_ppd(
        "*Resolution 300dpi: \"\"\n*Resolution 600dpi: \"\"\n*DefaultResolution: 600dpi\n");
    EXPECT_EQ(two.resolutions.size(), 2u) << "a default is not a resolution when some are listed";
    EXPECT_EQ(two.default_resolution, 1);
}

TEST(PPDReader, ColourModelsAreThreeKnownNames) {
    // HiFi is none of the three known names, so its line is dropped and the others keep their file
    // order. The default stands before all models and is still understood, because it is turned
    // into a colour constant by its name and needs no entry in the list.
    const PPDData data =
        parse_ppd("*DefaultColorModel: Gray\n"
                  "*ColorModel CMYK/Colour: \"<</ProcessColorModel /DeviceCMYK>>\"\n"
                  "*ColorModel HiFi/Six colours: \"h\"\n"
                  "*ColorModel Gray/Grey: \"g\"\n"
                  "*ColorModel RGB: \"r\"\n");
    const std::vector<PPDColorModel> expected = {
        {ppd_color_cmyk, L"Colour", "<</ProcessColorModel /DeviceCMYK>>"},
        {ppd_color_gray, L"Grey", "g"},
        {ppd_color_rgb, L"RGB", "r"},
    };
    EXPECT_EQ(data.color_models, expected);
    EXPECT_EQ(data.default_color_model, ppd_color_gray);
    EXPECT_EQ(parse_ppd("*ColorModel RGB: \"r\"\n").default_color_model, 0) << "no default line";
    // A default with an unknown name gives 0, just as having no default line does.
    EXPECT_EQ(parse_ppd("*DefaultColorModel: HiFi\n").default_color_model, 0);
}

TEST(PPDReader, DefaultsBecomeIndicesAfterReading) {
    // Two options of each kind, so that index 0 can be a fallback but index 1 has to come from a
    // default that was found.
    const std::string options = "*InputSlot Tray1: \"\"\n*InputSlot Tray2: \"\"\n"
                                "*PageSize A4: \"\"\n*PageSize B5: \"\"\n"
                                "*MediaType Plain: \"\"\n*MediaType Film: \"\"\n"
                                "*OutputBin Upper: \"\"\n*OutputBin Lower: \"\"\n";
    // An empty list gives -1, even when a default names something; a list with entries gives 0
    // when the default is absent or names no entry. In the Unknown row, the size and media type
    // ignore that word and keep the earlier B5 and Film, index 1. The slot takes Unknown as a
    // name, finds no such slot and falls back to 0.
    const struct {
        const char* name;
        std::string ppd;
        int32_t slot, size, media, bin;
    } cases[] = {
        {"no options at all", "", -1, -1, -1, -1},
        {"no default lines", options, 0, 0, 0, 0},
        {"defaults before their options",
         "*DefaultInputSlot: Tray2\n*DefaultPageSize: B5\n*DefaultMediaType: "
         "Film\n*DefaultOutputBin: Lower\n" +
             options,
         1, 1, 1, 1},
        {"defaults naming a missing option",
         options + "*DefaultInputSlot: Tray9\n*DefaultPageSize: C4\n*DefaultMediaType: "
                   "Card\n*DefaultOutputBin: Side\n",
         0, 0, 0, 0},
        {"a default naming an option of an empty list", "*DefaultPageSize: A4\n", -1, -1, -1, -1},
        {"Unknown is no page size or media type, but a slot name",
         options +
             "*DefaultInputSlot: Tray2\n*DefaultPageSize: B5\n*DefaultMediaType: Film\n"
             "*DefaultInputSlot: Unknown\n*DefaultPageSize: Unknown\n*DefaultMediaType: Unknown\n",
         0, 1, 1, 0},
        {"the last default line wins",
         options + "*DefaultOutputBin: Upper\n*DefaultOutputBin: Lower\n", 0, 0, 0, 1},
        {"blanks after a default name", options + "*DefaultPageSize:\tB5  \n", 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PPDData data = parse_ppd(c.ppd);
        EXPECT_EQ(data.default_input_slot, c.slot);
        EXPECT_EQ(data.default_page_size, c.size);
        EXPECT_EQ(data.default_media_type, c.media);
        EXPECT_EQ(data.default_output_bin, c.bin);
    }
}

TEST(PPDReader, ConstraintLinesGiveTwoKeywordsAndTheirOptions) {
    // A word that begins with a star is a keyword, and any other word is the option of the keyword
    // before it. In "*Duplex *MediaType Transparency" the second word has a star, so the first
    // option stays empty and Transparency belongs to *MediaType. A run of blanks or tabs separates
    // words just as one blank does.
    const struct {
        const char* name;
        std::string line;
        PPDConstraint expected;
    } cases[] = {
        {"two pairs",
         "*UIConstraints: *PageSize A3 *InputSlot Manual",
         {"*PageSize", "A3", "*InputSlot", "Manual"}},
        {"no first option",
         "*UIConstraints: *Duplex *MediaType Transparency",
         {"*Duplex", "", "*MediaType", "Transparency"}},
        {"no second option",
         "*UIConstraints: *PageSize A3 *InputSlot",
         {"*PageSize", "A3", "*InputSlot", ""}},
        {"two keywords only",
         "*UIConstraints: *Duplex *InputSlot",
         {"*Duplex", "", "*InputSlot", ""}},
        {"runs of blanks, tabs, blanks at the end",
         "*UIConstraints:\t*PageSize A6   *InputSlot Lower  ",
         {"*PageSize", "A6", "*InputSlot", "Lower"}},
        {"tabs between the pairs",
         "*UIConstraints:\t*InputSlot Lower\t\t*PageSize 5x8 ",
         {"*InputSlot", "Lower", "*PageSize", "5x8"}},
        {"a model restriction",
         "*UIConstraints: *OQCLC DUD1100 *PageSize TabloidExtraE",
         {"*OQCLC", "DUD1100", "*PageSize", "TabloidExtraE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PPDData data = parse_ppd(c.line + "\n");
        ASSERT_EQ(data.constraints.size(), 1u);
        EXPECT_EQ(data.constraints[0], c.expected);
    }
}

TEST(PPDReader, ConstraintsAreSortedByteByByte) {
    // The order goes by first keyword, first option, second keyword and second option. Capital A
    // is byte 41 and small a is byte 61 in hexadecimal, so A3 comes before a3 although its line is
    // the last one; a comparison that ignored case could not tell the two apart.
    const PPDData data = parse_ppd("*UIConstraints: *PageSize A3 *InputSlot Tray2\n"
                                   "*UIConstraints: *InputSlot Tray2 *PageSize A3\n"
                                   "*UIConstraints: *InputSlot Tray1 *PageSize a3\n"
                                   "*UIConstraints: *InputSlot Tray1 *PageSize A3\n");
    const std::vector<PPDConstraint> expected = {
        {"*InputSlot", "Tray1", "*PageSize", "A3"},
        {"*InputSlot", "Tray1", "*PageSize", "a3"},
        {"*InputSlot", "Tray2", "*PageSize", "A3"},
        {"*PageSize", "A3", "*InputSlot", "Tray2"},
    };
    EXPECT_EQ(data.constraints, expected);
}

TEST(PPDReader, HeaderTextsTakeTheirFirstLine) {
    // The expected fields run device name, version, file name, product and short nickname, which
    // is not the order of the lines in the first row. A product loses its outer parentheses only
    // when the first opening one comes before the last closing one: (Press (9)) gives Press (9),
    // but )Press( stays whole.
    const struct {
        const char* name;
        std::string ppd;
        PPDHeader expected;
    } cases[] = {
        {"all five",
         "*% Device Name: Proof Press\n*% PPD Version:  2.0 expanded\n*ShortNickName: \"Proof\"\n"
         "*PCFileName: \"PROOF.PPD\"\n*Product: \"(Proof Press)\"\n",
         {"Proof Press", "2.0 expanded", "PROOF.PPD", "Proof Press", "Proof"}},
        {"the first of two",
         "*% Device Name: One\n*% Device Name: Two\n*Product: \"(A)\"\n*Product: \"(B)\"\n",
         {"One", "", "", "A", ""}},
        {"a product without parentheses is taken whole",
         "*Product: \"Press 9\"\n",
         {"", "", "", "Press 9", ""}},
        {"a product between its outer parentheses",
         "*Product: \"(Press (9))\"\n",
         {"", "", "", "Press (9)", ""}},
        {"parentheses the wrong way round", "*Product: \")Press(\"\n", {"", "", "", ")Press(", ""}},
        {"tab after the keyword", "*PCFileName:\t\"COM.PPD\"\n", {"", "", "COM.PPD", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The header is compared as a whole, so a text the row does not give has to come out
        // empty.
        EXPECT_EQ(parse_ppd(c.ppd).header, c.expected);
    }
}

TEST(PPDReader, PageSizeLinesNeedTheirPageSizeFirst) {
    // The first four lines name A4 before it is listed and must leave no trace: neither the code
    // "early" nor the attribute Early appears below. Once a size is listed, later lines find it by
    // name.
    const PPDData data = parse_ppd("*ImageableArea A4/A4: \"1 1 1 1\"\n"
                                   "*PaperDimension A4/A4: \"1 1\"\n"
                                   "*PageRegion A4/A4: \"early\"\n"
                                   "*%OslPaperSizeInfo A4:Early=1\n"
                                   "*PageSize A4/A4: \"<</PageSize [595 842]>> setpagedevice\"\n"
                                   "*PageSize B5/B5: \"b\"\n"
                                   "*PageSize A4/A4 again: \"second\"\n"
                                   "*PageRegion A4/A4: \"<</PageSize [595 842]>>\"\n"
                                   "*ImageableArea A4/A4: \"12.5 12 583 830.25\"\n"
                                   "*PaperDimension A4/A4: \"595 842\"\n"
                                   "*ImageableArea B5: \"10 20\"\n"
                                   "*PaperDimension B5:\"516 729\"\n"
                                   "*%OslPaperSizeInfo A4:Family=ISO,Feed=SEF,Family=Other\n"
                                   "*%OslPaperSizeInfo B5: Family=JIS,Bare\n");
    // A repeated name is a further entry and not a replacement, so the second A4 is index 2.
    ASSERT_EQ(data.page_sizes.size(), 3u);
    const PPDPageSize& a4 = data.page_sizes[0];
    EXPECT_EQ(a4.region_code, "<</PageSize [595 842]>>");
    EXPECT_EQ(a4.imageable_area, (std::array<double, 4>{12.5, 12, 583, 830.25}));
    EXPECT_EQ(a4.width, 595);
    EXPECT_EQ(a4.height, 842);
    // Family is given twice on the line and keeps its first value, ISO; Other is ignored.
    EXPECT_EQ(a4.attributes,
              (std::map<std::string, std::string>{{"Family", "ISO"}, {"Feed", "SEF"}}));
    const PPDPageSize& b5 = data.page_sizes[1];
    EXPECT_EQ(b5.imageable_area, (std::array<double, 4>{10, 20, 0, 0}))
        << "a short scan keeps the rest";
    EXPECT_EQ(b5.width, 516) << "no blank after the colon";
    EXPECT_EQ(b5.height, 729);
    // Only the comma and the equals sign divide the text, so the blank after the colon becomes
    // part of the key " Family". An entry without an equals sign, such as Bare, is its own value.
    EXPECT_EQ(b5.attributes,
              (std::map<std::string, std::string>{{" Family", "JIS"}, {"Bare", "Bare"}}));
    const PPDPageSize& again = data.page_sizes[2];
    EXPECT_EQ(again.region_code, "") << "only the first size of a name";
    EXPECT_EQ(again.width, 0);
}

TEST(PPDReader, HardwareMarginsKeepWhatTheScanDoesNotReach) {
    EXPECT_EQ(parse_ppd("*HWMargins: 9.9 36.0 9.9 8.5\n").hw_margins,
              (std::array<double, 4>{9.9, 36, 9.9, 8.5}));
    // The second line has two numbers and replaces just the first two margins, so 3 and 4 remain
    // from the line before.
    EXPECT_EQ(parse_ppd("*HWMargins: 1 2 3 4\n*HWMargins: 5 6\n").hw_margins,
              (std::array<double, 4>{5, 6, 3, 4}));
    // With no number to read, the margins stay at their initial zeros.
    EXPECT_EQ(parse_ppd("*HWMargins: none\n").hw_margins, (std::array<double, 4>{}));
    EXPECT_EQ(parse_ppd("*HWMargins: \"18 36.5 18 36\"\n").hw_margins,
              (std::array<double, 4>{18, 36.5, 18, 36}))
        << "a quoted value";
}

// A reading thread with a decimal comma reads a PPD's "8.5" as 8.5, and a
// custom page size's name as it was written.
TEST(PPDReader, NumbersReadAlikeUnderAGermanThread) {
    // LC_ALL changes the character type along with the decimal sign. A missing locale fails this
    // test, whereas the one that sets only LC_NUMERIC skips.
    LocaleGuard german(LC_ALL, "de_DE.UTF-8");
    ASSERT_TRUE(german.switched()) << "de_DE.UTF-8 is installed by scripts/install-deps.sh";
    // Fractions stand in margins, imageable area, paper size and resolution name, so each of these
    // conversions is tested. One that followed the locale would stop at the point and read 9.9 as
    // 9.
    const PPDData data = parse_ppd("*HWMargins: 9.9 36.0 9.9 8.5\n"
                                   "*PageSize A4/A4: \"a\"\n"
                                   "*ImageableArea A4/A4: \"12.5 12 583 830.25\"\n"
                                   "*PaperDimension A4/A4: \"595.5 842\"\n"
                                   "*Resolution 1200.5x600dpi: \"\"\n");
    EXPECT_EQ(data.hw_margins, (std::array<double, 4>{9.9, 36, 9.9, 8.5}));
    ASSERT_EQ(data.page_sizes.size(), 1u);
    EXPECT_EQ(data.page_sizes[0].imageable_area, (std::array<double, 4>{12.5, 12, 583, 830.25}));
    EXPECT_EQ(data.page_sizes[0].width, 595.5);
    ASSERT_EQ(data.resolutions.size(), 1u);
    EXPECT_EQ(data.resolutions[0].x, 1200.5);
    EXPECT_EQ(data.resolutions[0].y, 600);

    double width = 0, height = 0;
    bool transverse = false;
    // The name has three points, and the last one begins the suffix instead of a fraction. The
    // height scan has to end after 11.25 for .Transverse to be recognised.
    ASSERT_TRUE(parse_custom_page_size(L"Custom8.5x11.25.Transverse", width, height, &transverse));
    EXPECT_EQ(width, 8.5);
    EXPECT_EQ(height, 11.25);
    EXPECT_TRUE(transverse);
    // One number is not enough for a size, and a name without the Custom prefix is refused too.
    // The last argument may be null in these calls.
    EXPECT_FALSE(parse_custom_page_size(L"Custom8.5", width, height, nullptr));
    EXPECT_FALSE(parse_custom_page_size(L"Letter", width, height, nullptr));
}

TEST(PPDReader, InstallableOptionsGroup) {
    // Several lines here must have no effect: Stray comes before any *OpenUI, *CloseUI: *Nothing
    // has nothing to close, and Unclosed never reaches a *CloseUI, so it is dropped with its
    // choice. The slot Inside and the constraint belong to the group and must not reach the main
    // lists.
    const PPDData data = parse_ppd("*InputSlot Before: \"\"\n"
                                   "*OpenGroup: InstallableOptions/Installed Options\n"
                                   "*Option1 Stray/Before any option: \"\"\n"
                                   "*CloseUI: *Nothing\n"
                                   "*OpenUI *Option1/Tray 3: Boolean\n"
                                   "*DefaultOption1: False\n"
                                   "*Option1 True/Installed: \"\"\n"
                                   "*Option1 False/Not Installed: \"<<false>>\"\n"
                                   "*?Option1: \"\n  save (True) = flush restore\n\"\n"
                                   "*End\n"
                                   "*CloseUI: *Option1\n"
                                   "*UIConstraints: *Option1 False *InputSlot Lower\n"
                                   "*InputSlot Inside: \"\"\n"
                                   "*OpenUI *Memory: PickOne\n"
                                   "*Memory 8MB: \"\"\n"
                                   "*Memory False/Odd: \"\"\n"
                                   "*DefaultMemory: 8MB\n"
                                   "*CloseUI: *Memory\n"
                                   "*OpenUI *Unclosed/Never closed: PickOne\n"
                                   "*Unclosed A/A: \"\"\n"
                                   "*CloseGroup: InstallableOptions\n"
                                   "*InputSlot After: \"\"\n");
    // An option joins the list at its *CloseUI. Option1's choices count from 0, True and then
    // False, so its default False is index 1. The *?Option1 query between them and the *CloseUI
    // adds no choice, even though its string runs over several lines.
    const std::vector<PPDInstallableOption> expected = {
        {"Option1",
         L"Tray 3",
         1,
         {{"True", L"Installed", ""}, {"False", L"Not Installed", "<<false>>"}}},
        // A choice named as an earlier option's default is this one's too;
        // a default line after its choices marks none.
        {"Memory", L"", 1, {{"8MB", L"", ""}, {"False", L"Odd", ""}}},
    };
    EXPECT_EQ(data.installable_options, expected);
    EXPECT_TRUE(data.constraints.empty()) << "the group's lines are its own";
    ASSERT_EQ(data.input_slots.size(), 2u);
    EXPECT_EQ(data.input_slots[0].name, "Before");
    EXPECT_EQ(data.input_slots[1].name, "After") << "the main keywords go on after *CloseGroup";

    // A has two choices when B opens before A is closed, so A is discarded. The default name On,
    // set under A, still applies and matches B's only choice. Had the counting gone on from A,
    // that choice would have index 2 instead of 0.
    const PPDData reopened =
        parse_ppd("*OpenGroup: InstallableOptions\n*OpenUI *A: Boolean\n*DefaultA: On\n"
                  "*A Off: \"\"\n*A Half: \"\"\n*OpenUI *B: Boolean\n*B On: \"\"\n*CloseUI: *B\n");
    ASSERT_EQ(reopened.installable_options.size(), 1u)
        << "an option opened before the last closed replaces it";
    EXPECT_EQ(reopened.installable_options[0].keyword, "B");
    EXPECT_EQ(reopened.installable_options[0].default_choice, 0) << "its choices count from 0";

    // The option was closed and survives the missing *CloseGroup, but the group then runs to the
    // end of the text and takes the slot Lost with it.
    const PPDData open_to_the_end =
        parse_ppd("*OpenGroup: InstallableOptions\n*OpenUI *A: Boolean\n"
                  "*A On: \"\"\n*CloseUI: *A\n*InputSlot Lost: \"\"\n");
    EXPECT_EQ(open_to_the_end.installable_options.size(), 1u);
    EXPECT_TRUE(open_to_the_end.input_slots.empty());
}

TEST(PPDReader, LinesEndAtEitherLineEndOrAfter1023Bytes) {
    const std::string text =
        "*% Device Name: Press\n*PageSize A4/A4: \"a\"\n*DefaultPageSize: A4\n";
    // Only cr starts as a copy; crlf starts empty and is built one character at a time, because
    // each of its line ends grows to two bytes.
    std::string cr = text, crlf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    for (const char c : text)
        crlf += c == '\n' ? "\r\n"s : std::string(1, c);
    const PPDData lf_data = parse_ppd(text);
    EXPECT_EQ(lf_data.header.device_name, "Press");
    // The results are compared as whole PPDData values, so a stray carriage return in any name or
    // code would show.
    EXPECT_EQ(parse_ppd(cr), lf_data);
    EXPECT_EQ(parse_ppd(crlf), lf_data);

    // 2000 bytes: a comment of 1023, then 977 that begin a page size.
    const std::string tail = "*PageSize B5/B5: \"b\"";
    // The star, the percent sign and 1021 letters make 1023 bytes, so the cut falls right before
    // *PageSize. The page size takes 20 bytes and is padded with 957 blanks to 977. With a cut one
    // byte earlier or later, the next line would not begin with the keyword and no page size would
    // be found.
    const std::string line =
        "*%" + std::string(1021, 'x') + tail + std::string(977 - tail.size(), ' ') + "\n";
    // Guards the sum above, 2000 bytes and the line end, should the page size text be changed.
    ASSERT_EQ(line.size(), 2001u);
    const PPDData cut = parse_ppd(line);
    ASSERT_EQ(cut.page_sizes.size(), 1u);
    EXPECT_EQ(cut.page_sizes[0].name, "B5");

    // A code longer than a line is read whole.
    const std::string code(3000, 'c');
    const PPDData long_code = parse_ppd("*PageSize Big/Big: \"" + code + "\"\n");
    ASSERT_EQ(long_code.page_sizes.size(), 1u);
    EXPECT_EQ(long_code.page_sizes[0].code, code);
}

TEST(PPDReader, TheFileEndsTheLastLine) {
    EXPECT_EQ(parse_ppd("*InputSlot A/A: \"a\"").input_slots.size(), 1u) << "no line end after it";
    // The first slot shows that what came before the open string is kept.
    const PPDData unclosed =
        parse_ppd("*InputSlot A/A: \"a\"\n*InputSlot B/B: \"<<never\n  closed\n");
    ASSERT_EQ(unclosed.input_slots.size(), 1u)
        << "a string the file never closes drops its keyword";
    EXPECT_EQ(unclosed.input_slots[0].name, "A");
    // The text ends inside the choice's string, before any *CloseUI, so the option is never added.
    EXPECT_TRUE(parse_ppd("*OpenGroup: InstallableOptions\n*OpenUI *A: Boolean\n*A On: \"x")
                    .installable_options.empty());
    // Even an empty text gets the one resolution that stands in when none is listed.
    EXPECT_EQ(parse_ppd("").resolutions.size(), 1u);
    // The s suffix keeps the zero byte and all that follows it. A plain literal would be turned
    // into a string that ends at the A.
    EXPECT_EQ(parse_ppd("*PageSize A\0B/x: \"c\"\n"s).page_sizes.size(), 1u)
        << "a zero byte is a byte";
}

TEST(PPDReader, NumbersReadWithAPointInEveryLocale) {
    // Changes the decimal sign alone and leaves the character type as it was.
    LocaleGuard comma(LC_NUMERIC, "de_DE.UTF-8");
    if (!comma.switched())
        GTEST_SKIP() << "no German locale is installed";
    const PPDData data = parse_ppd("*PageSize A4: \"\"\n*PaperDimension A4: \"595.5 842.25\"\n"
                                   "*Resolution 1200.5x600dpi: \"\"\n");
    // A conversion by the locale would stop at the point and give 595.
    EXPECT_EQ(data.page_sizes[0].width, 595.5);
    EXPECT_EQ(data.page_sizes[0].height, 842.25);
    EXPECT_EQ(data.resolutions[0].x, 1200.5);
    // Asked after the parse, because a reader that changed the locale to read points and did not
    // restore it would leave a point here.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",") << "the thread's locale is back";
}

TEST(PPDReader, FilesAndTheirErrors) {
    // The error is compared with its English wording, so that catalogue has to be open before
    // anything throws.
    ASSERT_TRUE(test_support::open_english_catalogue());
    test_support::TempFolder folder;
    const auto good = folder / "Press.ppd";
    test_support::write_file(good, "*% Device Name: Press\n*InputSlot Tray1/Tray 1: \"t\"\n");
    const PPDData data = read_ppd_file(good.wstring());
    EXPECT_EQ(data.header.device_name, "Press");
    EXPECT_EQ(data.input_slots.size(), 1u);

    // A folder exists but is no readable file, so checking for existence is not enough: it has to
    // give the same error as a missing file.
    for (const auto& path : {folder / "Missing.ppd", folder.path()}) {
        SCOPED_TRACE(path.string());
        try {
            read_ppd_file(path.wstring());
            // Without this line a call that returned normally would pass unnoticed. It records the
            // failure and lets the loop go on to the next path.
            ADD_FAILURE() << "no error";
        } catch (const osl_runtime_error& e) {
            EXPECT_EQ(e.what(), L"The PPD file \"" + path.wstring() + L"\" could not be opened.");
        }
    }
}

} // namespace
