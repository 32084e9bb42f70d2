// Until the catalogue reader lands no catalogue is ever open, and a closed
// catalogue answers every id with an empty text.
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"

#include <cstdlib>
#include <cwchar>

bool open_text_catalogue(const std::wstring&) { return false; }
std::wstring get_text(uint32_t) { return {}; }
std::string get_text_a(uint32_t) { return {}; }
// Appends count empty texts, leaving what texts already held, and succeeds only when nothing was
// asked for: a count of 3 adds three and returns false, while 0 or a negative count adds none and
// returns true.
bool get_text_range(uint32_t, int32_t count, std::vector<std::wstring>& texts) {
    for (int32_t i = 0; i < count; ++i)
        texts.emplace_back();
    return count <= 0;
}
std::wstring format_text1(uint32_t, const std::wstring&) { return {}; }
std::wstring format_text2(uint32_t, const std::wstring&, const std::wstring&) { return {}; }
std::wstring format_text3(uint32_t, const std::wstring&, const std::wstring&, const std::wstring&) {
    return {};
}
std::wstring format_text4(uint32_t, const std::wstring&, const std::wstring&, const std::wstring&,
                          const std::wstring&) {
    return {};
}
std::string format_text_a1(uint32_t, const std::string&) { return {}; }
std::string format_text_a2(uint32_t, const std::string&, const std::string&) { return {}; }
std::string format_text_a6(uint32_t, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, const std::string&) {
    return {};
}

std::wstring widen(const std::string& text) {
    // With a null destination the call only measures. The count leaves out the terminator, stops
    // at the first NUL and follows the C locale's current encoding.
    const size_t n = std::mbstowcs(nullptr, text.c_str(), 0);
    // One invalid sequence empties the whole result, which then looks the same as that of an empty
    // input.
    if (n == static_cast<size_t>(-1))
        return {};
    std::wstring out(n, L'\0');
    // The extra element is the terminator, which lands on the string's own.
    std::mbstowcs(out.data(), text.c_str(), n + 1);
    return out;
}

std::string narrow(const std::wstring& text) {
    const size_t n = std::wcstombs(nullptr, text.c_str(), 0);
    if (n == static_cast<size_t>(-1))
        return {};
    // Here n counts bytes, which may exceed the number of wide characters.
    std::string out(n, '\0');
    std::wcstombs(out.data(), text.c_str(), n + 1);
    return out;
}
