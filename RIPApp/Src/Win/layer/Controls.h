#pragma once
// The controls of a dialog or a property page as the dialog's code reaches
// them: by control id. Text is an edit's or a label's text, or a combo box's
// current text; a check is a check box's or radio button's state (0 clear,
// 1 set); a selection is a combo or list box's current index (-1 none). An
// id the window does not have reads as empty, 0 or -1 and ignores writes.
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
    // How many characters an edit takes while the user types.
    virtual void set_text_limit(int id, int characters) = 0;
    // Gives the control the keyboard focus; an edit's text is selected whole.
    virtual void focus(int id) = 0;

protected:
    ~IControls() = default;
};

} // namespace ui
