/*
 * Reads single values out of an option's PostScript code by text search, without interpreting the
 * PostScript. The code is fetched by index, the parameter's name is found in it and what follows
 * is parsed; the versions taking an option's name look the index up first. A missing code travels
 * as null through find_parameter, so the getters handle it together with a missing parameter.
 */
#include "core/PPDOptionCode.h"

#include "foundation/LocaleGuard.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// Where the parameter's name begins in the code, or null.
const char* find_parameter(const char* code, const char* name) {
    return code != nullptr ? std::strstr(code, name) : nullptr;
}

const char* media_type_code(IHvPPDInfo& ppd, const std::string& media_type) {
    const int32_t index = ppd.FindMediaType(media_type.c_str());
    return index < 0 ? nullptr : ppd.GetMediaTypeCode(index);
}

// An optionally signed decimal integer at text after white space, as "%d"
// reads one; nothing when there is none or it does not fit.
std::optional<int32_t> read_int(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol reports overflow through errno, but where long has 64 bits a value such as 3000000000
    // passes that test, so the int32_t range is checked too.
    if (end == text || errno == ERANGE || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::string get_media_class(IHvPPDInfo& ppd, const std::string& media_type) {
    const char* at = find_parameter(media_type_code(ppd, media_type), "/MediaClass");
    char media_class[33] = {};
    // Skips to the first "(" and copies up to 32 bytes, leaving room for the terminator in the 33.
    // With "()" nothing is converted, so the result is empty.
    if (at == nullptr || std::sscanf(at, "%*[^(](%32[^)]", media_class) != 1)
        return {};
    return media_class;
}

double get_media_weight(IHvPPDInfo& ppd, const std::string& media_type) {
    static constexpr char name[] = "/MediaWeight";
    const char* at = find_parameter(media_type_code(ppd, media_type), name);
    if (at == nullptr)
        return 0.0;
    // strtod follows LC_NUMERIC: where the decimal separator is a comma, "120.5" would read as
    // 120.
    LocaleGuard numbers(LC_NUMERIC, "C");
    const char* number = at + std::strlen(name);
    char* end = nullptr;
    const double weight = std::strtod(number, &end);
    return end == number ? 0.0 : weight;
}

int32_t get_leading_edge(IHvPPDInfo& ppd, int32_t page_size) {
    if (page_size == -1)
        return 0;
    const char* at = find_parameter(ppd.GetPageSizeCode(page_size), "/LeadingEdge");
    if (at == nullptr)
        return 0;
    const char* digits = at + std::strcspn(at, "0123456789");
    return *digits == '\0' ? 0 : read_int(digits).value_or(0);
}

int32_t get_page_size_leading_edge(IHvPPDInfo& ppd, const std::string& page_size) {
    return get_leading_edge(ppd, ppd.FindPageSize(page_size.c_str()));
}

int32_t get_media_position(IHvPPDInfo& ppd, int32_t input_slot) {
    static constexpr char name[] = "/MediaPosition";
    if (input_slot == -1)
        return -1;
    const char* at = find_parameter(ppd.GetInputSlotCode(input_slot), name);
    // Parsing starts directly after the name, with no search for a digit as in get_leading_edge: "
    // 3" gives 3, while " null" gives -1.
    return at == nullptr ? -1 : read_int(at + std::strlen(name)).value_or(-1);
}

int32_t get_input_slot_media_position(IHvPPDInfo& ppd, const std::string& input_slot) {
    return get_media_position(ppd, ppd.FindInputSlot(input_slot.c_str()));
}
