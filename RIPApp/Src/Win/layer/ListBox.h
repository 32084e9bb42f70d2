#pragma once
// ListBox: a plain list of texts, one line each, with one selected entry or
// (an extended-selection list) any number of them. Entries stay where they
// are put: the list never sorts. Selecting from the code tells nobody, as
// the platform's list box does; only the user's own choice reaches the
// window (on_selection_change of its dialog, through connect_control), and
// a double click reaches the handler set for it.
//
// User-interface thread only.

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace ui {

class ListBox : public QListWidget {
public:
    ListBox(QWidget* parent, bool extended_selection);

    int get_count() const { return count(); }
    // Empty outside 0..count - 1.
    std::wstring get_text(int index) const;
    // Before index; -1 (or the count) appends. Answers where it went.
    int insert_string(int index, const std::wstring& text);
    // False outside 0..count - 1.
    bool delete_string(int index);
    void reset_content();

    // How many entries are selected; -1 for a list of one selected entry,
    // which has no count to give.
    int get_sel_count() const;
    // In list order.
    std::vector<int> selected_items() const;
    bool is_selected(int index) const;
    // Index -1 is every entry.
    void set_sel(int index, bool on);
    // Selects index alone.
    void select_only(int index);

    // What the user's acts do: the entries chosen (the others cleared), a
    // double click on an entry. False for an index outside the list.
    bool select_as_user(const std::vector<int>& indexes);
    bool double_click_as_user(int index);

    void set_selection_changed(std::function<void()> handler) { selection_changed_ = std::move(handler); }
    void set_double_clicked(std::function<void()> handler) { double_clicked_ = std::move(handler); }

private:
    void tell_selection();

    // Set while the code changes the selection: the user did not.
    bool quiet_ = false;
    std::function<void()> selection_changed_;
    std::function<void()> double_clicked_;
};

} // namespace ui
