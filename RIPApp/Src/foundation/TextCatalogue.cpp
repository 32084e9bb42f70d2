#include "TextCatalogue.h"

#include "StringDataFile.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace {

// get_text and get_text_a read into buffers of this many characters; longer
// texts count as missing for them (the formatting functions take any length).
constexpr size_t text_buffer_size = 1024;

// The one catalogue of the process. It is made on first use and never
// destroyed, so that threads still running and destructors of other statics
// at exit can ask for texts safely; the system closes the file at exit.
StringDataFile& catalogue() {
    static StringDataFile* const file = new StringDataFile();
    return *file;
}

// Fills the placeholders backslash, at sign, '0', N (N = 1 .. the number of
// arguments) with the arguments, searching on after each inserted argument so
// that an argument's own text is never filled. The first backslash and at sign
// not followed by a valid placeholder ends the filling: the rest stays as it is.
template <typename String>
String fill_placeholders(String text, std::initializer_list<const String*> args) {
    using Char = typename String::value_type;
    const Char marker[] = {Char('\\'), Char('@'), Char(0)};
    const auto arg_count = static_cast<Char>(args.size());
    size_t pos = 0;
    while ((pos = text.find(marker, pos)) != String::npos) {
        if (pos + 3 >= text.size() || text[pos + 2] != Char('0'))
            break;
        const Char digit = text[pos + 3];
        if (digit < Char('1') || digit > Char('0') + arg_count)
            break;
        const String& arg = *args.begin()[digit - Char('1')];
        text.replace(pos, 4, arg);
        pos += arg.size();
    }
    return text;
}

// A text through a buffer of text_buffer_size characters, as get_text reads it.
template <typename Char>
std::optional<std::basic_string<Char>> read_limited(uint32_t id) {
    std::array<Char, text_buffer_size> buffer;
    size_t length = buffer.size();
    bool found;
    if constexpr (std::is_same_v<Char, wchar_t>)
        found = catalogue().read_text(id, buffer.data(), length);
    else
        found = catalogue().read_text_a(id, buffer.data(), length);
    if (!found)
        return std::nullopt;
    return std::basic_string<Char>(buffer.data(), length);
}

std::wstring format_wide(uint32_t id, std::initializer_list<const std::wstring*> args) {
    std::wstring text;
    if (!catalogue().read_text(id, text))
        return {};
    return fill_placeholders(std::move(text), args);
}

std::string format_narrow(uint32_t id, std::initializer_list<const std::string*> args) {
    std::string text;
    if (!catalogue().read_text_a(id, text))
        return {};
    return fill_placeholders(std::move(text), args);
}

} // namespace

bool open_text_catalogue(const std::wstring& path) {
    return catalogue().open(path);
}

std::wstring get_text(uint32_t id) {
    return read_limited<wchar_t>(id).value_or(std::wstring());
}

std::string get_text_a(uint32_t id) {
    return read_limited<char>(id).value_or(std::string());
}

bool get_text_range(uint32_t first, int32_t count, std::vector<std::wstring>& texts) {
    bool all_found = true;
    for (int32_t i = 0; i < count; ++i) {
        auto text = read_limited<wchar_t>(first + static_cast<uint32_t>(i));
        all_found = all_found && text.has_value();
        texts.push_back(std::move(text).value_or(std::wstring()));
    }
    return all_found;
}

std::wstring format_text1(uint32_t id, const std::wstring& a1) {
    return format_wide(id, {&a1});
}

std::wstring format_text2(uint32_t id, const std::wstring& a1, const std::wstring& a2) {
    return format_wide(id, {&a1, &a2});
}

std::wstring format_text3(uint32_t id, const std::wstring& a1, const std::wstring& a2,
                          const std::wstring& a3) {
    return format_wide(id, {&a1, &a2, &a3});
}

std::wstring format_text4(uint32_t id, const std::wstring& a1, const std::wstring& a2,
                          const std::wstring& a3, const std::wstring& a4) {
    return format_wide(id, {&a1, &a2, &a3, &a4});
}

std::string format_text_a1(uint32_t id, const std::string& a1) {
    return format_narrow(id, {&a1});
}

std::string format_text_a2(uint32_t id, const std::string& a1, const std::string& a2) {
    return format_narrow(id, {&a1, &a2});
}

std::string format_text_a6(uint32_t id, const std::string& a1, const std::string& a2,
                           const std::string& a3, const std::string& a4, const std::string& a5,
                           const std::string& a6) {
    return format_narrow(id, {&a1, &a2, &a3, &a4, &a5, &a6});
}
