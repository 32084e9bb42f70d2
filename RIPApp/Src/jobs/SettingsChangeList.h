#pragma once
// SettingsChangeList: the settings the server changed on the user's behalf
// (or found missing), at most one entry per setting kind, in the order of
// first recording. A chain of changes of one kind keeps its first old text
// and its last new text. Owned by an option model, or by whoever validates a
// record on its own stack; one thread.

#include <cstdint>
#include <string>
#include <vector>

struct SettingsChange {
    int32_t kind = 0;
    std::wstring old_text;
    // Empty for a validation failure.
    std::wstring new_text;
    // Set for validation failures and changes made on a locked setting; such
    // entries are left out of a report that shows new values.
    bool flag = false;
};

class SettingsChangeList {
public:
    SettingsChangeList() { entries_.reserve(10); }

    // Records a change; false, nothing recorded, for a kind outside 0..40.
    // A null text counts as empty.
    bool add(int32_t kind, const wchar_t* old_text, const wchar_t* new_text, bool flag);
    // add with the two strings; nothing when list is null.
    static void add_change(SettingsChangeList* list, int32_t kind, const std::wstring& old_text,
                           const std::wstring& new_text, bool flag);
    // Removes the entry of the kind (-1: every entry); later entries move up.
    void remove(int32_t kind = -1);
    // The index of the kind's entry, -1 when there is none.
    int32_t find(int32_t kind) const;
    int32_t count() const { return int32_t(entries_.size()); }
    int32_t count_unflagged() const;
    bool empty() const { return entries_.empty(); }
    const std::vector<SettingsChange>& entries() const { return entries_; }

    // The report: the title (catalogue id, -1 for none) and a line per entry,
    // "* name: old => new". With show_new false every entry shows its old
    // text only (what a record lacks); with it true flagged entries are left
    // out. Always true.
    bool format(std::wstring& out, int32_t title_id, bool show_new) const;
    // The one-line form: the title, then "name old" per entry, separated by
    // ", ". Always true.
    bool format_for_rip(std::wstring& out, int32_t title_id) const;

private:
    std::vector<SettingsChange> entries_;
};
