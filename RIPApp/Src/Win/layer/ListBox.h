#pragma once
// ListBox: a single-selection list of texts, as a dialog's list box. A
// sorted list box puts every text it is given in its place (compared without
// case, as the platform's sorted list box does); an unsorted one appends.
// Indexes count from 0; -1 is no item or no selection.
//
// User-interface thread only.

#include <QListWidget>

#include <string>

namespace ui {

class ListBox : public QListWidget {
public:
    explicit ListBox(QWidget* parent = nullptr, bool sorted = true);

    // Removes every item; nothing is selected.
    void reset_content();
    // Answers the index the text went in at.
    int add_string(const std::wstring& text);
    int get_count() const { return count(); }
    // Empty for an index out of range.
    std::wstring get_text(int index) const;
    int get_cur_sel() const;
    // -1 or an index out of range clears the selection.
    void set_cur_sel(int index);

private:
    bool sorted_;
};

} // namespace ui
