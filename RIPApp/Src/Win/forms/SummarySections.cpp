// The texts both summary sections share: labels, yes and no, the escaping of
// values, dates, calibration ages and page counters.

#include "Win/forms/SummarySections.h"

#include "foundation/PostScriptString.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"

#include <fmt/printf.h>

#include <cmath>

namespace forms {

namespace {

constexpr uint32_t label_suffix = 980;
constexpr uint32_t yes_text = 572;
constexpr uint32_t no_text = 573;
constexpr uint32_t date_format = 450;
constexpr uint32_t time_format = 451;
constexpr uint32_t age_format = 10;
constexpr uint32_t never_calibrated_text = 13;
constexpr uint32_t unknown_count_text = 115;
// A calibration at least this old is shown as none.
constexpr long double never_calibrated_days = 999;
constexpr size_t date_capacity = 128;

} // namespace

std::string yes_no_text(int32_t flag) {
    return get_text_a((flag & 0xFF) != 0 ? yes_text : no_text);
}

std::string escape_summary_text(const std::string& text) {
    return escape_postscript_string(text);
}

std::string escape_summary_text(const std::wstring& text) {
    return escape_postscript_string(narrow(text));
}

std::string summary_date_text(std::time_t t) {
    const std::string format = get_text_a(date_format) + "  " + get_text_a(time_format);
    std::tm local = {};
    if (localtime_r(&t, &local) == nullptr)
        return {};
    char text[date_capacity];
    // strftime answers 0 when the text does not fit, and the buffer is then
    // undefined: nothing is shown rather than a part.
    const size_t length = std::strftime(text, sizeof text, format.c_str(), &local);
    return std::string(text, length);
}

std::string calibration_age_text(long double days, std::time_t stamp) {
    if (!(days < never_calibrated_days))
        return get_text_a(never_calibrated_text);
    const long double whole = std::floor(days);
    const double hours = static_cast<double>((days - whole) * 24);
    return summary_date_text(stamp) + " -- " +
           format_text_a2(age_format, to_string(static_cast<int32_t>(whole)),
                          fmt::sprintf("%.1f", hours));
}

void add_summary_labels(TokenMap& tokens, std::span<const SummaryLabel> labels) {
    const std::string suffix = get_text_a(label_suffix);
    for (const SummaryLabel& label : labels)
        tokens[label.key] = escape_summary_text(get_text_a(label.text) + suffix);
}

std::string page_counter_text(int32_t answer) {
    if (answer >= 0)
        return to_string(answer);
    return get_text_a(answer == -2 ? never_calibrated_text : unknown_count_text);
}

} // namespace forms
