/*
 * Turns the bytes of a PPD file into a PPDData. PPDParser::read offers each line to the header
 * rules and, if none takes it, to the keyword rules; finish then sorts the constraints and turns
 * the default names into list indexes. Defaults are held as names during reading because their
 * options may come later in the file. Region, area, dimension and attribute lines attach to a page
 * size already read, so one that comes before its *PageSize line has no effect.
 */
#include "printers/PPDReader.h"

#include "core/CoreLog.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "platform/NativeFile.h"
#include "platform/NumberText.h"
#include "printers/PPDReader_private.h"
#include "printers/PPDText_private.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

using ppd_text::Missing;
using ppd_text::split_at;
using ppd_text::trim_trailing;

namespace {

constexpr uint32_t cannot_open_text = 0x7000C;
constexpr uint32_t unclosed_string_text = 0x7000D;
constexpr uint32_t too_many_entries_text = 0x7000E;
constexpr uint32_t unknown_encoding_text = 0x7000F;

// "*Keyword name/translation: value", split at ":" with the given rule and at
// "/" copying: a missing "/" makes the name its own translation.
struct OptionLine {
    // The three parts are views into the line and must be copied to outlive it.
    std::string_view name;
    std::string_view text;
    std::string_view value;
};

// From 'A4/A4 Paper: "code"' come the name "A4", the text "A4 Paper" and the quoted code as the
// value. The name is trimmed at its end so that blanks before the separator do not spoil later
// lookups by name.
OptionLine option_line(std::string_view value_text, Missing colon) {
    const auto [head, value] = split_at(value_text, ':', colon);
    const auto [name, text] = split_at(head, '/', Missing::copy);
    return {trim_trailing(name), text, value};
}

// The numbers of a resolution's name, "1200x600dpi" or "600dpi".
void resolution_numbers(PPDResolution& resolution) {
    // "1200x600dpi" gives 1200 and 600. "600dpi" has no "x", so both halves are the whole name and
    // both numbers are 600. A half that does not start with a number gives 0.
    const auto [x, y] = split_at(resolution.name, 'x', Missing::copy);
    // take_number moves the view it is given, so it needs copies that may change.
    std::string_view xs = x, ys = y;
    resolution.x = platform::take_number<double>(xs).value_or(0);
    resolution.y = platform::take_number<double>(ys).value_or(0);
}

struct ColorModelName {
    std::string_view name;
    int32_t id;
};

constexpr ColorModelName color_model_names[] = {
    {"CMYK", ppd_color_cmyk}, {"RGB", ppd_color_rgb}, {"Gray", ppd_color_gray}};

// The match is exact, case included. 0 means none of the three, and a *ColorModel line with such a
// name is left out of the list.
int32_t color_model_id(std::string_view name) {
    for (const ColorModelName& entry : color_model_names)
        if (entry.name == name)
            return entry.id;
    return 0;
}

// Numbers read into the fields one by one until one is no number: a field
// the reading does not reach keeps its value.
void read_numbers(std::string_view numbers, std::initializer_list<double*> fields) {
    for (double* field : fields) {
        // Each call moves the view past the number it took, which is how the next field gets the
        // next number. Given "12 12 583" and four fields, the fourth keeps its value.
        const std::optional<double> number = platform::take_number<double>(numbers);
        if (!number)
            return;
        *field = *number;
    }
}

// The numbers after the first double quote of the value.
void scan_quoted_numbers(std::string_view value, double* a, double* b, double* c = nullptr,
                         double* d = nullptr) {
    // A value without a quote changes none of the fields.
    const size_t quote = value.find('"');
    if (quote == std::string_view::npos)
        return;
    // The fields come as two or as four: passing c without d would write through a null pointer.
    if (c == nullptr)
        read_numbers(value.substr(quote + 1), {a, b});
    else
        read_numbers(value.substr(quote + 1), {a, b, c, d});
}

// A default names an option of its list; a name the list lacks gives its first.
template <class T>
int32_t default_index(const std::vector<T>& list, const std::string& name) {
    // A default "Tray9" in a list of three slots without it gives 0. An empty list has no first
    // entry, so there the lookup's own not-found answer stays.
    const int32_t found = find_ppd_name(list, name);
    return found >= 0 || list.empty() ? found : 0;
}

// Reads the whole file in pieces of up to 65536 bytes until a read gives none. A failed read
// throws the same text as a failed open, so a partly read file is not parsed.
std::string file_bytes(const std::wstring& path) {
    platform::NativeFile file;
    if (file.open(path, platform::Creation::open_existing, {true, false}, {true, false, false}) !=
        0)
        throw osl_runtime_error(format_text1(cannot_open_text, path));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        size_t done = 0;
        if (file.read(buffer, sizeof buffer, done) != 0)
            throw osl_runtime_error(format_text1(cannot_open_text, path));
        if (done == 0)
            return bytes;
        bytes.append(buffer, done);
    }
}

} // namespace

// The line reader keeps views into bytes, so they must outlive the parser. An encoding the decoder
// does not know is logged and reading goes on.
PPDParser::PPDParser(std::string_view bytes, std::wstring source)
    : source_(std::move(source)), lines_(bytes), decoder_(ppd_text::declared_encoding(bytes)) {
    if (!decoder_.known())
        log_error_line(format_text2(unknown_encoding_text, source_,
                                    widen(std::string(ppd_text::declared_encoding(bytes)))));
}

PPDOption PPDParser::option_of(std::string_view value_text, Missing colon) const {
    const OptionLine line = option_line(value_text, colon);
    return {std::string(line.name), translation(line.text), ppd_text::quoted_value(line.value)};
}

// The insert succeeds once for a keyword, so a file with hundreds of surplus entries logs one line
// for each keyword and not one for each entry.
void PPDParser::drop_entry(const char* keyword) {
    if (dropped_keywords_.insert(keyword).second)
        log_error_line(format_text3(too_many_entries_text, source_,
                                    std::to_wstring(max_ppd_entries), widen(keyword)));
}

// Each rule handles the value text: what follows its prefix, without leading
// blanks.
struct PPDParser::KeywordRule {
    std::string_view prefix;
    void (*take)(PPDParser& p, std::string_view value);
};

bool PPDParser::take_header_line(std::string_view line) {
    enum class Form { rest, quoted, product };
    struct HeaderRule {
        std::string_view prefix;
        std::string PPDHeader::*field;
        Form form;
    };
    static constexpr HeaderRule rules[] = {
        {"*% Device Name:", &PPDHeader::device_name, Form::rest},
        {"*% PPD Version:", &PPDHeader::ppd_version, Form::rest},
        {"*ShortNickName:", &PPDHeader::short_nick_name, Form::quoted},
        {"*PCFileName", &PPDHeader::pc_file_name, Form::quoted},
        {"*Product:", &PPDHeader::product, Form::product},
    };
    for (const HeaderRule& rule : rules) {
        std::string& field = data_.header.*rule.field;
        // The first value that is not empty stays. A repeated header line is not taken here and
        // goes on to the keyword rules, none of which matches it.
        if (!field.empty() || !line.starts_with(rule.prefix))
            continue;
        const std::string_view rest = line.substr(rule.prefix.size());
        if (rule.form == Form::rest) {
            field = ppd_text::trim_leading(rest);
            return true;
        }
        field = ppd_text::quoted_value(rest);
        if (rule.form == Form::product) {
            // "(Name)" gives the name without its parentheses.
            const size_t open = field.find('(');
            // Searching for the last closing parenthesis keeps inner pairs whole: "(A (B))" gives
            // "A (B)". Without a pair in the right order the field stays as read.
            const size_t close = field.rfind(')');
            if (open != std::string::npos && close != std::string::npos && close > open)
                field = field.substr(open + 1, close - open - 1);
        }
        return true;
    }
    return false;
}

// The first rule whose prefix starts the line takes it, and a line that matches none is ignored. A
// prefix without a colon also matches longer keywords that begin with it, so a rule for such a
// keyword has to stand before the shorter one. Of repeated default lines the last one counts,
// unlike the header fields.
void PPDParser::take_keyword_line(std::string_view line) {
    static constexpr KeywordRule rules[] = {
        {"*UIConstraints:", [](PPDParser& p, std::string_view v) { p.add_constraint(v); }},
        {"*DefaultResolution:",
         [](PPDParser& p, std::string_view v) { p.default_resolution_ = trim_trailing(v); }},
        {"*Resolution",
         [](PPDParser& p, std::string_view v) {
             PPDResolution resolution;
             // The assignment fills the name, translation and code of the base part; the numbers
             // are then worked out from that name, so this must come first.
             static_cast<PPDOption&>(resolution) = p.option_of(v, Missing::copy);
             resolution_numbers(resolution);
             p.append(p.data_.resolutions, std::move(resolution), "*Resolution");
         }},
        {"*DefaultColorModel:",
         [](PPDParser& p, std::string_view v) {
             // A default model outside the three known names is stored as 0.
             p.data_.default_color_model = color_model_id(trim_trailing(v));
         }},
        {"*ColorModel",
         [](PPDParser& p, std::string_view v) {
             const OptionLine line = option_line(v, Missing::copy);
             if (const int32_t id = color_model_id(line.name); id != 0)
                 p.append(p.data_.color_models,
                          PPDColorModel{id, p.translation(line.text),
                                        ppd_text::quoted_value(line.value)},
                          "*ColorModel");
         }},
        {"*DefaultInputSlot:",
         [](PPDParser& p, std::string_view v) { p.default_input_slot_ = trim_trailing(v); }},
        {"*InputSlot",
         [](PPDParser& p, std::string_view v) {
             PPDOption slot = p.option_of(v, Missing::copy);
             // "Spooler" is kept out of the list, so a default that names it falls back to the
             // first slot in finish.
             if (slot.name != "Spooler")
                 p.append(p.data_.input_slots, std::move(slot), "*InputSlot");
         }},
        {"*DefaultPageSize:",
         [](PPDParser& p, std::string_view v) {
             // "Unknown" does not overwrite a default that an earlier line gave.
             if (const std::string_view name = trim_trailing(v); name != "Unknown")
                 p.default_page_size_ = name;
         }},
        {"*PageSize",
         [](PPDParser& p, std::string_view v) {
             PPDPageSize size;
             static_cast<PPDOption&>(size) = p.option_of(v, Missing::copy);
             // The name is copied first because the size is moved away in the next statement. The
             // index entry is made after a successful append, when size() - 1 is the place of the
             // new entry.
             const std::string name = size.name;
             if (p.append(p.data_.page_sizes, std::move(size), "*PageSize"))
                 p.page_size_index_.emplace(name, p.data_.page_sizes.size() - 1);
         }},
        {"*%OslPaperSizeInfo",
         [](PPDParser& p, std::string_view v) { p.add_page_size_attributes(v); }},
        {"*PageRegion",
         [](PPDParser& p, std::string_view v) {
             if (PPDPageSize* size = p.page_size_of(v))
                 size->region_code = ppd_text::quoted_value(option_line(v, Missing::copy).value);
         }},
        {"*DefaultMediaType:",
         [](PPDParser& p, std::string_view v) {
             if (const std::string_view name = trim_trailing(v); name != "Unknown")
                 p.default_media_type_ = name;
         }},
        {"*MediaType",
         [](PPDParser& p, std::string_view v) {
             // Missing::empty leaves the value empty on a line without a colon, where
             // Missing::copy would use the text before it again.
             p.append(p.data_.media_types, p.option_of(v, Missing::empty), "*MediaType");
         }},
        {"*ImageableArea",
         [](PPDParser& p, std::string_view v) {
             if (PPDPageSize* size = p.page_size_of(v)) {
                 auto& area = size->imageable_area;
                 // The four numbers go in file order into area[0] to area[3]; if fewer can be
                 // read, the remaining ones keep their values.
                 scan_quoted_numbers(option_line(v, Missing::copy).value, &area[0], &area[1],
                                     &area[2], &area[3]);
             }
         }},
        {"*PaperDimension",
         [](PPDParser& p, std::string_view v) {
             if (PPDPageSize* size = p.page_size_of(v))
                 scan_quoted_numbers(option_line(v, Missing::copy).value, &size->width,
                                     &size->height);
         }},
        {"*DefaultOutputBin:",
         [](PPDParser& p, std::string_view v) { p.default_output_bin_ = trim_trailing(v); }},
        {"*OutputBin",
         [](PPDParser& p, std::string_view v) {
             p.append(p.data_.output_bins, p.option_of(v, Missing::copy), "*OutputBin");
         }},
        {"*HWMargins:",
         [](PPDParser& p, std::string_view v) {
             // The format writes four bare numbers; some files quote them.
             if (v.starts_with('"'))
                 v.remove_prefix(1);
             // Reading stops at the first text that is no number, so a closing quote after the
             // fourth needs no handling.
             auto& m = p.data_.hw_margins;
             read_numbers(v, {&m[0], &m[1], &m[2], &m[3]});
         }},
        {"*StapleLocation",
         [](PPDParser& p, std::string_view v) {
             p.append(p.data_.staple_locations, p.option_of(v, Missing::empty), "*StapleLocation");
         }},
        {"*OpenGroup: InstallableOptions",
         [](PPDParser& p, std::string_view) { p.read_installable_options(); }},
    };
    for (const KeywordRule& rule : rules)
        if (line.starts_with(rule.prefix)) {
            // The rule sees the text after its prefix. For prefixes without a colon that is the
            // option name and all that follows, which option_line then splits.
            rule.take(*this, ppd_text::trim_leading(line.substr(rule.prefix.size())));
            return;
        }
}

PPDPageSize* PPDParser::page_size_of(std::string_view value) {
    return page_size_named(option_line(value, Missing::copy).name);
}

// Answers null for a size not read so far. The map holds positions and not pointers because the
// vector may move its entries as it grows; for the same reason the pointer returned here must not
// be kept across an append to page_sizes.
PPDPageSize* PPDParser::page_size_named(std::string_view name) {
    const auto found = page_size_index_.find(std::string(name));
    return found != page_size_index_.end() ? &data_.page_sizes[found->second] : nullptr;
}

// "keyword1 [option1] keyword2 [option2]": an option is the word after its
// keyword unless that word is the next keyword (it begins with "*").
void PPDParser::add_constraint(std::string_view value) {
    const auto [keyword1, rest] = ppd_text::split_at_blank(value, Missing::empty);
    const auto [a, remainder] = ppd_text::split_at_blank(rest, Missing::empty);
    PPDConstraint constraint;
    constraint.keyword1 = keyword1;
    // In "*Duplex *MediaType Card" the second word is already a keyword, so option1 stays empty
    // and option2 is "Card". In "*InputSlot Tray2 *PageSize A5" the second word is option1 and the
    // remainder is split once more.
    if (a.starts_with('*')) {
        constraint.keyword2 = a;
        constraint.option2 = ppd_text::trim(remainder);
    } else {
        constraint.option1 = a;
        const auto [keyword2, option2] = ppd_text::split_at_blank(remainder, Missing::empty);
        constraint.keyword2 = keyword2;
        constraint.option2 = ppd_text::trim(option2);
    }
    append(data_.constraints, std::move(constraint), "*UIConstraints");
}

// "name:key=value,key=value": the first value of a key stays.
void PPDParser::add_page_size_attributes(std::string_view value) {
    const auto [name, attributes] = split_at(value, ':', Missing::copy);
    PPDPageSize* size = page_size_named(trim_trailing(name));
    if (size == nullptr)
        return;
    std::string_view pairs = attributes;
    for (;;) {
        const auto [piece, rest] = split_at(pairs, ',', Missing::empty);
        // A piece without "=" is stored with the same text as key and value.
        const auto [key, text] = split_at(piece, '=', Missing::copy);
        size->attributes.emplace(std::string(key), std::string(text));
        // A piece as long as all that is left means no comma was found. For "a=1,b=2" the first
        // piece has 3 of 7 characters and the loop goes on; the second has 3 of 3 and ends it.
        if (piece.size() == pairs.size())
            return;
        pairs = rest;
    }
}

void PPDParser::finish() {
    std::sort(data_.constraints.begin(), data_.constraints.end());
    // A file without a *Resolution line gets one entry made from its default, so the list is not
    // empty afterwards: "600dpi" gives one resolution of 600 by 600, and the lookup below finds it
    // at index 0. This has to happen before that lookup.
    if (data_.resolutions.empty()) {
        PPDResolution resolution;
        static_cast<PPDOption&>(resolution) = option_of(default_resolution_, Missing::copy);
        resolution_numbers(resolution);
        data_.resolutions.push_back(std::move(resolution));
    }
    // The indexes are taken once the lists are complete; an entry added or moved later would make
    // them point at the wrong option.
    data_.default_resolution = default_index(data_.resolutions, default_resolution_);
    data_.default_input_slot = default_index(data_.input_slots, default_input_slot_);
    data_.default_page_size = default_index(data_.page_sizes, default_page_size_);
    data_.default_media_type = default_index(data_.media_types, default_media_type_);
    data_.default_output_bin = default_index(data_.output_bins, default_output_bin_);
}

PPDData PPDParser::read() {
    while (const auto line = lines_.next())
        if (!take_header_line(*line))
            take_keyword_line(*line);
    // The line reader gathers these numbers while it reads, so they are complete once the loop has
    // reached the end.
    for (const size_t line : lines_.unclosed_strings())
        log_error_line(format_text2(unclosed_string_text, source_, std::to_wstring(line)));
    finish();
    // The data is moved out, so a parser serves for one read.
    return std::move(data_);
}

PPDData parse_ppd(std::string_view bytes, const std::wstring& source) {
    return PPDParser(bytes, source).read();
}

PPDData read_ppd_file(const std::wstring& path) {
    // The string from file_bytes lives until parse_ppd has returned, which covers the time the
    // parser holds views into it. The path doubles as the source named in log lines.
    return parse_ppd(file_bytes(path), path);
}
