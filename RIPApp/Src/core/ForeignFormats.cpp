#include "core/ForeignFormats.h"

#include "foundation/StringConversion.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

// A format's leading bytes, in one or two spellings that are compared exactly.
struct Signature {
    std::array<std::string_view, 2> spellings;
    // Null: the format is named by the header's own text.
    const wchar_t* name;
};

const Signature signatures[] = {
    {{"AGD2"sv, "AGD3"sv}, L"FreeHand"},
    {{"RIFF"sv}, L"RIFF"},
    {{"\0\0IIXPR3"sv, "\0\0MMXPR3"sv}, L"QuarkXPress"},
    {{"\xFF\xD8"sv}, L"JPEG"},
    {{"GIF"sv}, nullptr},
    {{"\x0F\xAC\xAD\xE0"sv}, L"PYR"},
    {{"BM"sv}, L"BMP"},
    {{"\x0A"sv}, L"PCX"},
    {{"\x89PNG"sv}, L"PNG"},
};

bool begins_with(std::span<const uint8_t> header, std::string_view spelling) {
    return !spelling.empty() && header.size() >= spelling.size() &&
           std::equal(spelling.begin(), spelling.end(), header.begin(),
                      [](char s, uint8_t h) { return static_cast<uint8_t>(s) == h; });
}

std::wstring header_text(std::span<const uint8_t> header) {
    const auto limit = header.begin() + std::min<size_t>(header.size(), 6);
    const std::string text(header.begin(), std::find(header.begin(), limit, uint8_t(0)));
    std::wstring wide = widen(text);
    // Bytes that are no text in the current locale still make a GIF file.
    return wide.empty() ? std::wstring(L"GIF") : wide;
}

} // namespace

std::optional<std::wstring> foreign_format_name(std::span<const uint8_t> header) {
    for (const Signature& signature : signatures) {
        for (std::string_view spelling : signature.spellings) {
            if (begins_with(header, spelling))
                return signature.name != nullptr ? std::wstring(signature.name)
                                                 : header_text(header);
        }
    }
    return std::nullopt;
}
