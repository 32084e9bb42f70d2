#pragma once
// ListBox: a list of texts, one line each, as a dialog's list box. A sorted
// list box puts every text it is given in its place (compared without case,
// as the platform's sorted list box does); an unsorted one keeps each where
// it is put. One entry is selected, or (an extended-selection list) any
// number of them. Indexes count from 0; -1 is no item or no selection.
//
// Selecting from the code tells nobody, as the platform's list box does;
// only the user's own choice reaches the window (on_selection_change of its
// dialog, through connect_control), and a double click reaches the handler
// set for it.
//
// User-interface thread only.

#include <QListWidget>

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct ListBoxStyle {
    bool sorted = true;
    bool extended_selection = false;
};

class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent = nullptr, ListBoxStyle style = {});

    // Removes every item; nothing is selected.
    void reset_content();
    // Answers the index the text went in at: its place when sorted, else
    // the end.
    int add_string(const std::wstring& text);
    // Before index; -1 (or the count) appends. Answers where it went.
    int insert_string(int index, const std::wstring& text);
    // False outside 0..count - 1.
    bool delete_string(int index);
    int get_count() const { return count(); }
    // Empty for an index out of range.
    std::wstring get_text(int index) const;

    // The one selected entry of a single-selection list.
    int get_cur_sel() const;
    // -1 or an index out of range clears the selection.
    void set_cur_sel(int index);
    // How many entries are selected; -1 for a single-selection list, which
    // has no count to give.
    int get_sel_count() const;
    // In list order.
    std::vector<int> selected_items() const;
    bool is_selected(int index) const;
    // Index -1 is every entry.
    void set_sel(int index, bool on);
    // Selects index alone, in view.
    void select_only(int index);

    // What the user's acts do: the entries chosen (the others cleared, the
    // last one the current entry), a double click on an entry. False for an
    // index outside the list.
    bool select_as_user(const std::vector<int>& indexes);
    bool double_click_as_user(int index);

    void set_selection_changed(std::function<void()> handler) {
        selection_changed_ = std::move(handler);
    }
    void set_double_clicked(std::function<void()> handler) { double_clicked_ = std::move(handler); }

private:
    void tell_selection();

    bool sorted_;
    // Set while the code changes the selection: the user did not.
    bool quiet_ = false;
    std::function<void()> selection_changed_;
    std::function<void()> double_clicked_;
};

} // namespace ui
