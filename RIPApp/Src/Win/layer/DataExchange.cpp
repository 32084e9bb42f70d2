#include "Win/layer/DataExchange.h"

#include <fmt/xchar.h>

#include <cwchar>
#include <cwctype>

namespace ui {
namespace {

// The exchange's own complaints, in the program's language of its built-in
// texts; a dialog's values carry their own checks.
constexpr const wchar_t* whole_number_text = L"Enter a whole number.";
constexpr const wchar_t* range_text = L"Enter a whole number from {} to {}.";
constexpr const wchar_t* length_text = L"Enter no more than {} characters.";

// Ends the exchange at the first failure.
struct Failed {};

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

} // namespace

DataExchange::DataExchange(IControls& controls, bool save, Complaint complain)
    : controls_(controls), save_(save), complain_(std::move(complain)) {}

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
