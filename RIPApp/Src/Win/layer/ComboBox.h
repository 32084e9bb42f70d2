#pragma once
// A combo box as the dialogs make them: a drop-down list, or one with an edit
// line, and sorted or kept in the order its entries are added. A sorted one
// puts each entry added before the first that sorts after it, without case,
// so that equal texts keep their order of adding.
//
// User-interface thread only.

#include <QComboBox>

#include <string>

namespace ui {

struct ComboStyle {
    bool sorted = false;
    // An edit line the user may type into, else a drop-down list.
    bool editable = false;
};

class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent = nullptr, ComboStyle style = {});

    bool is_sorted() const { return sorted_; }
    // The index the entry went to.
    int add_string(const std::wstring& text);

private:
    bool sorted_;
};

// Where a sorted combo box puts text among entries: before the first entry
// that sorts after it, without case.
int sorted_position(const QComboBox& combo, const QString& text);

} // namespace ui
