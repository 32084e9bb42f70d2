/*
 * Runs one list of calls in both directions, with save_ deciding at each call whether a value goes
 * to its control or comes from it. A refused value ends in fail, which throws Failed out of the
 * dialog's exchange function, and exchange_data turns that into false. Numbers are parsed into a
 * local first, so a value whose text cannot be read keeps what it held. The length and range
 * checks look at the value they are passed and not at the control, so an exchange function must
 * call them after the text call that reads it.
 */
#include "Win/layer/DataExchange.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <charconv>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace ui {
namespace {

// The exchange's own complaints, in the program's language of its built-in
// texts; a dialog's values carry their own checks.
constexpr const wchar_t* whole_number_text = L"Enter a whole number.";
constexpr const wchar_t* range_text = L"Enter a whole number from {} to {}.";
constexpr const wchar_t* length_text = L"Enter no more than {} characters.";
constexpr const wchar_t* number_text = L"Enter a number.";
constexpr const wchar_t* real_range_text = L"Enter a number from {} to {}.";

// The significant digits a float and a double keep in a text.
constexpr int float_digits = 6;
constexpr int double_digits = 15;

// Ends the exchange at the first failure.
struct Failed {};

// Takes blanks, one sign, digits and blanks, and nothing else: "12.5", "1 2" and a lone "-" are
// refused. The value is written only on success.
bool parse_whole_number(const std::wstring& text, int32_t& value) {
    size_t pos = 0;
    while (pos < text.size() && std::iswspace(static_cast<wint_t>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == L'+' || text[pos] == L'-'))
        negative = text[pos++] == L'-';
    int64_t number = 0;
    size_t digits = 0;
    for (; pos < text.size() && text[pos] >= L'0' && text[pos] <= L'9'; ++pos, ++digits) {
        number = number * 10 + (text[pos] - L'0');
        // The limit is one above INT32_MAX so that the digits of "-2147483648" get through; the
        // test after the sign is applied refuses the same digits without a minus. Stopping here
        // also keeps a long row of digits from overflowing the 64-bit sum.
        if (number > int64_t(INT32_MAX) + 1)
            return false;
    }
    while (pos < text.size() && std::iswspace(static_cast<wint_t>(text[pos])))
        ++pos;
    if (digits == 0 || pos != text.size())
        return false;
    number = negative ? -number : number;
    if (number > INT32_MAX)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// A number as the C library reads one, without the locale's decimal point:
// blanks, a sign, digits with one ".", an exponent; nothing else after.
bool parse_number(const std::wstring& text, double& value) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(static_cast<wint_t>(text[begin])))
        ++begin;
    while (end > begin && std::iswspace(static_cast<wint_t>(text[end - 1])))
        --end;
    std::string narrow;
    for (size_t i = begin; i < end; ++i) {
        // Characters beyond ASCII are refused before the cast to char, which could turn them into
        // something that reads as a digit.
        if (text[i] > 0x7f)
            return false;
        narrow += static_cast<char>(text[i]);
    }
    // from_chars takes no leading "+".
    const size_t start = !narrow.empty() && narrow[0] == '+' ? 1 : 0;
    // With the "+" skipped, from_chars would take the minus that follows, and "+-5" would read as
    // -5.
    if (start == 1 && narrow.size() > 1 && narrow[1] == '-')
        return false;
    double read = 0.0;
    const char* first = narrow.data() + start;
    const char* last = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(first, last, read, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so "1,5" ends at the comma and is
    // refused. It also reads "inf" and "nan", which the last test keeps out.
    if (error != std::errc() || stop != last || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Digits beyond the given number are rounded away: 1234567 with 6 digits shows as 1.23457e+06.
std::wstring number_shown(double value, int digits) {
    return fmt::sprintf(L"%.*g", digits, value);
}

} // namespace

DataExchange::DataExchange(IControls& controls, bool save, Complaint complain)
    : controls_(controls), save_(save), complain_(std::move(complain)) {}

// Must not return: the callers assign the value they read right after calling it, and the throw is
// what skips that.
void DataExchange::fail(int id, const std::wstring& text) {
    if (complain_)
        complain_(text);
    controls_.focus(id);
    throw Failed{};
}

void DataExchange::text(int id, std::wstring& value) {
    if (save_)
        value = controls_.get_text(id);
    else
        controls_.set_text(id, value);
}

void DataExchange::text(int id, int32_t& value) {
    if (!save_) {
        controls_.set_text(id, std::to_wstring(value));
        return;
    }
    int32_t read = 0;
    if (!parse_whole_number(controls_.get_text(id), read))
        fail(id, whole_number_text);
    value = read;
}

void DataExchange::real_text(int id, double& value, int digits) {
    if (!save_) {
        controls_.set_text(id, number_shown(value, digits));
        return;
    }
    double read = 0.0;
    if (!parse_number(controls_.get_text(id), read))
        fail(id, number_text);
    value = read;
}

// Six digits hide what widening adds: 0.1f as a double is about 0.100000001490116, and still shows
// as 0.1.
void DataExchange::text(int id, float& value) {
    double wide = value;
    real_text(id, wide, float_digits);
    value = static_cast<float>(wide);
}

void DataExchange::text(int id, double& value) {
    real_text(id, value, double_digits);
}

void DataExchange::combo_text(int id, std::wstring& value) {
    if (save_) {
        const int index = controls_.get_selection(id);
        value = index >= 0 ? controls_.item_text(id, index) : controls_.get_text(id);
        return;
    }
    const int index = find_item_prefix(controls_, id, value);
    if (index >= 0)
        controls_.set_selection(id, index);
    else
        controls_.set_text(id, value);
}

// Positions count from 0 in the order of ids. Loading 1 into three buttons sets them to 0, 1, 0,
// and -1 matches none. Saving stops at the first button that is on.
void DataExchange::radio(std::initializer_list<int> ids, int& value) {
    int position = 0;
    if (save_) {
        value = -1;
        for (int id : ids) {
            if (controls_.get_check(id) != 0) {
                value = position;
                break;
            }
            ++position;
        }
        return;
    }
    for (int id : ids)
        controls_.set_check(id, position++ == value ? 1 : 0);
}

void DataExchange::check(int id, int& value) {
    if (save_)
        value = controls_.get_check(id);
    else
        controls_.set_check(id, value);
}

void DataExchange::selection(int id, int& value) {
    if (save_)
        value = controls_.get_selection(id);
    else
        controls_.set_selection(id, value);
}

void DataExchange::max_chars(int id, const std::wstring& value, int max) {
    if (!save_)
        controls_.set_text_limit(id, max);
    else if (value.size() > static_cast<size_t>(max))
        fail(id, fmt::format(fmt::runtime(length_text), max));
}

void DataExchange::range(int id, int32_t value, int32_t min, int32_t max) {
    if (save_ && (value < min || value > max))
        fail(id, fmt::format(fmt::runtime(range_text), min, max));
}

void DataExchange::range(int id, double value, double min, double max) {
    // Written as a negated "inside" test so that a NaN, for which every comparison is false, is
    // refused too.
    if (save_ && !(value >= min && value <= max))
        fail(id, fmt::format(fmt::runtime(real_range_text), number_shown(min, double_digits),
                             number_shown(max, double_digits)));
}

// Only Failed is caught; any other exception from the exchange function passes on to the caller.
bool exchange_data(IControls& controls, bool save, const DataExchange::Complaint& complain,
                   const std::function<void(DataExchange&)>& exchange) {
    DataExchange dx(controls, save, complain);
    try {
        exchange(dx);
        return true;
    } catch (const Failed&) {
        return false;
    }
}

} // namespace ui
