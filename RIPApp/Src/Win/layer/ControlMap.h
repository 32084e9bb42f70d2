#pragma once
// The controls of one dialog or page by control id (Controls.h), over the
// toolkit's widgets: edits, labels, buttons (check boxes and radio buttons
// among them) and combo boxes. The widgets belong to their window; the map
// only names them, and forgets a widget that is destroyed.
//
// User-interface thread only.

#include "Win/layer/Controls.h"
#include "Win/layer/Rect.h"

#include <QPointer>
#include <QWidget>

#include <map>

namespace ui {

class ControlMap final : public IControls {
public:
    void add(int id, QWidget* control);
    QWidget* control(int id) const;

    bool has_control(int id) const override { return control(id) != nullptr; }
    std::wstring get_text(int id) const override;
    void set_text(int id, const std::wstring& text) override;
    int get_check(int id) const override;
    void set_check(int id, int state) override;
    int get_selection(int id) const override;
    void set_selection(int id, int index) override;
    int item_count(int id) const override;
    std::wstring item_text(int id, int index) const override;
    int add_item(int id, const std::wstring& text) override;
    void clear_items(int id) override;
    // Takes out a combo box's entry; the entries after it move up.
    void remove_item(int id, int index);
    void set_text_limit(int id, int characters) override;
    void focus(int id) override;

    // What the user's own acts do, for code and tests that drive a window
    // as a user would: a combo box's entry chosen from its list (its window
    // hears of the choice; by text, the first entry that begins with it),
    // a button clicked. False when the control has no such entry or is
    // disabled or hidden.
    bool choose(int id, int index);
    bool choose_text(int id, const std::wstring& text);
    bool click(int id);

    void enable(int id, bool on);
    bool is_enabled(int id) const;
    // The text the control shows when the pointer rests on it; empty for
    // none.
    void set_tip(int id, const std::wstring& tip);
    std::wstring tip(int id) const;
    void show(int id, bool on);
    // Whether the control would show while its window shows.
    bool is_shown(int id) const;
    // Whether the control has its window's keyboard focus.
    bool has_focus(int id) const;
    // In the coordinates of the control's parent.
    void move(int id, const Rect& place);

private:
    std::map<int, QPointer<QWidget>> controls_;
};

} // namespace ui
