/*
 * Keeps the choices of one setting as parallel value and text vectors and moves the current choice
 * among them. Selecting settles the current index first and renews current_text last, because the
 * change report needs the old text. Reads go through a bounds-checked helper, so an index outside
 * the list yields an empty string.
 */
#include "jobs/OptionList.h"

#include "jobs/SettingsChangeList.h"

#include <algorithm>

namespace {

// The empty string is static because a reference to it is returned.
const std::wstring& at(const std::vector<std::wstring>& list, int32_t index) {
    static const std::wstring empty;
    return index >= 0 && index < int32_t(list.size()) ? list[size_t(index)] : empty;
}

int32_t index_of(const std::vector<std::wstring>& list, const std::wstring& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it != list.end() ? int32_t(it - list.begin()) : -1;
}

} // namespace

void OptionList::clear() {
    changed = false;
    values.clear();
    texts.clear();
    current = -1;
    current_text.clear();
}

void OptionList::add(std::wstring value, std::wstring text) {
    values.push_back(std::move(value));
    texts.push_back(std::move(text));
}

int32_t OptionList::set_current_value(std::wstring& value, SettingsChangeList* changes) {
    const int32_t found = find_value(value);
    if (found >= 0) {
        current = found;
    } else {
        // With values {a, b}, texts {A, B}, value c and current text B, this picks index 1: value
        // becomes b, nothing is reported since the text stays, and the answer is -1.
        current = find_text(current_text);
        if (current < 0)
            current = values.empty() ? -1 : 0;
        // An empty list has no replacement to report.
        if (changes != nullptr && current >= 0 && value != at(values, current) &&
            current_text != at(texts, current))
            changes->add(kind, current_text.c_str(), at(texts, current).c_str(), locked);
        value = at(values, current);
    }
    current_text = at(texts, current);
    return found;
}

int32_t OptionList::set_current_index(int32_t& index, SettingsChangeList* changes) {
    if (index < 0 || index >= size())
        index = -1;
    // Index 7 in a list of three becomes -1 and selects choice 0. In an empty list current stays
    // as it was.
    if (index == -1) {
        if (!values.empty())
            current = 0;
        if (changes != nullptr)
            changes->add(kind, current_text.c_str(), at(texts, current).c_str(), false);
    } else {
        current = index;
    }
    current_text = at(texts, current);
    return index;
}

const std::wstring& OptionList::value(int32_t index) const {
    return at(values, index == -1 ? current : index);
}

const std::wstring& OptionList::text(int32_t index) const {
    return at(texts, index == -1 ? current : index);
}

int32_t OptionList::find_value(const std::wstring& v) const {
    return index_of(values, v);
}

int32_t OptionList::find_text(const std::wstring& t) const {
    return index_of(texts, t);
}
