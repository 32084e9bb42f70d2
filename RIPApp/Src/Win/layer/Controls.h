#pragma once
// The controls of a dialog or a property page as the dialog's code reaches
// them: by control id. Text is an edit's or a label's text, or a combo box's
// current text; a check is a check box's or radio button's state (0 clear,
// 1 set); a selection is a combo or list box's current index (-1 none); the
// items are a combo box's or a list box's entries in their order (a sorted
// combo box keeps them sorted as they are added). An id the window does not
// have reads as empty, 0 or -1 and ignores writes.
//
// User-interface thread only.

#include <string>

namespace ui {

class IControls {
public:
    virtual bool has_control(int id) const = 0;
    virtual std::wstring get_text(int id) const = 0;
    virtual void set_text(int id, const std::wstring& text) = 0;
    virtual int get_check(int id) const = 0;
    virtual void set_check(int id, int state) = 0;
    virtual int get_selection(int id) const = 0;
    virtual void set_selection(int id, int index) = 0;
    // Controls without entries (the defaults) have none and take none.
    virtual int item_count(int /*id*/) const { return 0; }
    // Empty outside 0..item_count - 1.
    virtual std::wstring item_text(int /*id*/, int /*index*/) const { return {}; }
    // The entry's index, -1 when the control refused it (or is no combo box).
    virtual int add_item(int /*id*/, const std::wstring& /*text*/) { return -1; }
    virtual void clear_items(int /*id*/) {}
    // How many characters an edit takes while the user types.
    virtual void set_text_limit(int id, int characters) = 0;
    // Gives the control the keyboard focus; an edit's text is selected whole.
    virtual void focus(int id) = 0;

protected:
    ~IControls() = default;
};

// The first entry of the control that begins with text, without case; -1
// when none does or the text is empty.
int find_item_prefix(const IControls& controls, int id, const std::wstring& text);

} // namespace ui
