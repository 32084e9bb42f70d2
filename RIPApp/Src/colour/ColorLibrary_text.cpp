// The tab-separated exchange form of a library's colours: one line per colour
// with its full name, the number 1, "CMYK", then L, a and b of the solid, 75 %,
// 50 %, 25 % and paper entries with two decimals, an unset value left empty.
// Lines end in CR LF as the other systems that exchange them expect.
#include "colour/ColorLibrary.h"

#include "colour/icc/ColorMetric.h"
#include "foundation/LocaleGuard.h"
#include "foundation/StringConversion.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// A line is read in pieces of at most this many characters, each taken as a
// line of its own.
constexpr size_t longest_piece = 1022;
constexpr size_t most_fields = 18;
constexpr size_t longest_field = 31;
constexpr size_t fields_needed = 6;
constexpr size_t first_value_field = 3;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The next piece of a line, up to and with its line feed; CR LF counts as a
// line feed. False at the end of the file.
bool read_piece(FILE* file, std::string& piece) {
    piece.clear();
    while (piece.size() < longest_piece) {
        int c = std::getc(file);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, file);
        }
        piece.push_back(char(c));
        if (c == '\n')
            break;
    }
    return !piece.empty();
}

// The fields of a line, one between each two tabs: blanks before a field are
// skipped, and a field with nothing else is empty, so an unset value the
// export left empty keeps its place and the values after it theirs. Each
// field keeps at most 31 characters of what runs to the next tab or line
// feed.
std::vector<std::string> split_fields(std::string line) {
    // The line is a C string: a zero byte ends it.
    line.resize(std::min(line.find('\0'), line.size()));
    if (line.empty() || line.back() != '\n')
        line.push_back('\n');
    std::vector<std::string> fields;
    size_t pos = 0;
    while (fields.size() < most_fields) {
        pos = line.find_first_not_of(' ', pos);
        const size_t end = line.find_first_of("\t\n", pos);
        if (end == pos && line[end] == '\n')
            break; // only the line feed is left
        fields.push_back(line.substr(pos, std::min(end - pos, longest_field)));
        if (line[end] == '\n')
            break;
        pos = end + 1;
    }
    return fields;
}

// One value: L held to 0..100, a and b to -120..120, stored times 100; an
// empty field is an unset value, and nothing when the field is no number.
std::optional<int16_t> read_value(const std::string& field, int channel) {
    if (field.empty())
        return CustomColor::unset;
    float value;
    if (std::sscanf(field.c_str(), "%f", &value) != 1)
        return std::nullopt;
    const double held =
        channel == CustomColor::lab_l ? clamp_value(value, 0, 100) : clamp_value(value, -120, 120);
    return int16_t(std::trunc(held * 100.00001));
}

// The colour of a line, or nothing when the line stops the import.
std::optional<CustomColor> read_color(const std::string& line) {
    const std::vector<std::string> fields = split_fields(line);
    if (fields.size() < fields_needed || fields[0].empty())
        return std::nullopt;

    std::string_view name = fields[0];
    const auto first = static_cast<unsigned char>(name[0]);
    if (first < 0x20 || first >= 0x7F)
        name.remove_prefix(1);
    CustomColor color;
    color.set_name(name);
    color.set_short_name(name);

    for (int c = 0; c < 3; ++c) {
        const std::optional<int16_t> value = read_value(fields[first_value_field + size_t(c)], c);
        if (!value)
            return std::nullopt;
        color.lab[CustomColor::solid][size_t(c)] = *value;
    }
    color.LabToRgb();

    // The tints and the paper take what they can read, in order, and stay
    // unset from the first value that is no number; missing fields are unset.
    for (int e = CustomColor::tint_75; e < CustomColor::entry_count; ++e) {
        CustomColor::LabEntry& entry = color.lab[size_t(e)];
        entry = {CustomColor::unset, CustomColor::unset, CustomColor::unset};
        for (int c = 0; c < 3; ++c) {
            const size_t f = first_value_field + 3 * size_t(e) + size_t(c);
            const std::optional<int16_t> value =
                f < fields.size() ? read_value(fields[f], c) : CustomColor::unset;
            if (!value)
                break;
            entry[size_t(c)] = *value;
        }
    }
    return color;
}

} // namespace

bool ColorLibrary::ExportText(const std::wstring& path) const {
    std::string text;
    for (const CustomColor& color : colors_) {
        text += header.prefix1 + color.short_name() + header.suffix1 + "\t1\tCMYK";
        for (const CustomColor::LabEntry& entry : color.lab)
            for (int16_t value : entry) {
                text += '\t';
                if (value != CustomColor::unset)
                    text += fmt::format("{:.2f}", value * 0.01);
            }
        text += "\r\n";
    }
    File file(std::fopen(narrow(path).c_str(), "wbe"));
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
    return std::fclose(file.release()) == 0 && written;
}

bool ColorLibrary::ImportText(const std::wstring& path) {
    const File file(std::fopen(narrow(path).c_str(), "rbe"));
    if (!file)
        return false;
    // The numbers are written with a point whatever the locale.
    LocaleGuard numbers(LC_NUMERIC, "C");
    size_t added = 0;
    std::string piece;
    while (read_piece(file.get(), piece)) {
        const std::optional<CustomColor> color = read_color(piece);
        if (!color)
            return added > 0;
        AddColor(*color);
        ++added;
    }
    return true;
}
