#pragma once
// CDlgLanguageChooser: "Choose a Language" at start-up, before the main
// window exists: the languages in the order given, the first selected. OK,
// Return or a double click on an entry chooses the selected one; Cancel
// (button 1245), Escape or the close box choose none.
//
// User-interface thread only.

#include "Win/layer/Dialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {
class ListBox;
}

namespace language_chooser_id {
constexpr int list = 1000;
constexpr int cancel = 1245;
} // namespace language_chooser_id

class CDlgLanguageChooser : public ui::Dialog {
public:
    // languages: the caller's, read only, kept while the dialog lives.
    CDlgLanguageChooser(QWidget* parent, const std::vector<std::wstring>& languages);

    ui::ListBox& list() { return *list_; }
    // After OK: the position and the text of the chosen entry.
    int32_t chosen_index() const { return chosen_index_; }
    const std::wstring& chosen_name() const { return chosen_name_; }

protected:
    void on_init_dialog() override;
    void on_command(int id) override;
    void on_ok() override;

private:
    ui::ListBox* list_;
    const std::vector<std::wstring>& languages_;
    int32_t chosen_index_ = -1;
    std::wstring chosen_name_;
};
