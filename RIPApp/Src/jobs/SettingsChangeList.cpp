/*
 * Keeps a vector of setting changes keyed by kind and renders it as a report of several lines or
 * as one line. Recording and removal both go through find, a linear search, so a second change of
 * a kind updates its entry in place and keeps its position. Both renderings walk the entries in
 * stored order and take the names from setting_kind_name.
 */
#include "jobs/SettingsChangeList.h"

#include "foundation/TextCatalogue.h"
#include "jobs/SettingKind.h"

#include <algorithm>
#include <sstream>

namespace {

const wchar_t* or_empty(const wchar_t* text) {
    // A std::wstring must not be built from a null pointer, so null is replaced before it reaches
    // an entry.
    return text != nullptr ? text : L"";
}

} // namespace

bool SettingsChangeList::add(int32_t kind, const wchar_t* old_text, const wchar_t* new_text,
                             bool flag) {
    if (kind < 0 || kind >= setting_kind::count)
        return false;
    const int32_t index = find(kind);
    if (index < 0) {
        entries_.push_back({kind, or_empty(old_text), or_empty(new_text), flag});
        return true;
    }
    SettingsChange& entry = entries_[size_t(index)];
    // Recording A to B and then B to C leaves A => C: the old text is filled in only while it is
    // empty, the new text is overwritten each time.
    if (entry.old_text.empty())
        entry.old_text = or_empty(old_text);
    entry.new_text = or_empty(new_text);
    return true;
}

void SettingsChangeList::add_change(SettingsChangeList* list, int32_t kind,
                                    const std::wstring& old_text, const std::wstring& new_text,
                                    bool flag) {
    if (list != nullptr)
        list->add(kind, old_text.c_str(), new_text.c_str(), flag);
}

void SettingsChangeList::remove(int32_t kind) {
    // -1 cannot be mistaken for a kind, since add refuses negative numbers.
    if (kind == -1) {
        entries_.clear();
        return;
    }
    const int32_t index = find(kind);
    if (index >= 0)
        entries_.erase(entries_.begin() + index);
}

int32_t SettingsChangeList::find(int32_t kind) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [kind](const SettingsChange& c) { return c.kind == kind; });
    return it != entries_.end() ? int32_t(it - entries_.begin()) : -1;
}

// Zero means that a report made with show_new true would hold its title at most.
int32_t SettingsChangeList::count_unflagged() const {
    return int32_t(std::count_if(entries_.begin(), entries_.end(),
                                 [](const SettingsChange& c) { return !c.flag; }));
}

bool SettingsChangeList::format(std::wstring& out, int32_t title_id, bool show_new) const {
    std::wostringstream text;
    // The title ends its own line and each entry begins with a line break, so a blank line
    // separates the title from the first entry.
    if (title_id != -1)
        text << get_text(uint32_t(title_id)) << L"\r\n";
    for (const SettingsChange& c : entries_) {
        if (c.flag && show_new)
            continue;
        text << L"\r\n* " << setting_kind_name(c.kind) << L": " << c.old_text;
        if (show_new)
            text << L" => " << c.new_text;
    }
    out = text.str();
    return true;
}

bool SettingsChangeList::format_for_rip(std::wstring& out, int32_t title_id) const {
    std::wostringstream text;
    if (title_id != -1)
        text << get_text(uint32_t(title_id)) << L" ";
    // Flagged entries are listed here too, and the separator goes before each entry but the first,
    // so none trails.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (i != 0)
            text << L", ";
        text << setting_kind_name(entries_[i].kind) << L" " << entries_[i].old_text;
    }
    out = text.str();
    return true;
}
