#pragma once
// OptionList: the choices of one setting kind that the printer, media and
// profiles allow, each a value as JobSettings stores it and a display text,
// with the current choice. Owned by an option model; one thread.
//
// values and texts always have the same length. Where an operation takes an
// index, -1 means the current choice, and any index outside the list (also a
// current choice of -1) reads as the empty string.

#include <cstdint>
#include <string>
#include <vector>

class SettingsChangeList;

class OptionList {
public:
    // changed false, no choices, no current choice, no current text.
    void clear();
    void add(std::wstring value, std::wstring text);
    int32_t size() const { return int32_t(values.size()); }

    // Selects the choice of value. A value that is not offered selects the
    // choice whose text is the current text, else the first; the change is
    // recorded (with the list's lock as its flag) when neither the value nor
    // the text stays, and value becomes the selected value (empty without
    // choices). Answers the value's own index, -1 when it was not offered.
    int32_t set_current_value(std::wstring& value, SettingsChangeList* changes);
    // Selects by index. An index outside the list becomes -1 (in index too),
    // which selects the first choice and always records the change. Answers
    // the index used.
    int32_t set_current_index(int32_t& index, SettingsChangeList* changes);

    const std::wstring& value(int32_t index = -1) const;
    const std::wstring& text(int32_t index = -1) const;
    // The index of the first equal value or text; -1 when there is none.
    int32_t find_value(const std::wstring& value) const;
    int32_t find_text(const std::wstring& text) const;
    int32_t current_index() const { return current; }

    // The kind it serves; -1 until the owning model numbers its lists.
    int32_t kind = -1;
    // Set on each rebuild; cleared by the page that has shown the list.
    bool changed = false;
    std::vector<std::wstring> values;
    std::vector<std::wstring> texts;
    int32_t current = -1;
    // The current choice's text, or a bracketed placeholder.
    std::wstring current_text;
    // The kind's locked state; the flag of every change the list records.
    bool locked = false;
};
