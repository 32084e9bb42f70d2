#pragma once
// PrefsPage: the base of the Preferences dialog's pages. A page reads its
// values when it is first shown (init_page) and keeps what the user enters
// while the user turns between pages. The dialog's OK has every page check
// what it holds first (check_page: the page's own message, the focus on the
// value, nothing stored) and, only when all of them agree, has each store it
// (apply_page), so that a refusal or a Cancel leaves the preferences as they
// were. A page never shown checks nothing and stores nothing. SavePage is
// both steps for one page, a store's refusal shown in a box.
//
// User-interface thread only.

#include "Win/layer/DialogTemplate.h"
#include "Win/layer/PropertySheet.h"

class PrefsPage : public ui::PropertyPage {
public:
    PrefsPage(int template_id, const wchar_t* title, int width_units, int height_units);

    bool was_shown() const { return shown_; }
    // The first showing reads the values; later ones keep what is entered.
    bool on_set_active() override;

    // False, with the page's message shown, when a value is refused.
    virtual bool check_page() = 0;
    // Stores what check_page took; throws osl_exception when a store refuses
    // it, having stored nothing of this page.
    virtual void apply_page() = 0;
    bool SavePage();

protected:
    // Reads the values and fills the controls, once.
    virtual void init_page() = 0;

    QWidget* place(int id, QWidget* control, int left, int top, int width, int height);
    QWidget* label(const wchar_t* text, int left, int top, int width, int height, int id = 0);
    QWidget* group(const wchar_t* text, int left, int top, int width, int height);

private:
    ui::DialogTemplate layout_;
    bool shown_ = false;
};
