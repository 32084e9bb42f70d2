#pragma once
// SpinButton: a pair of arrow buttons attached to an edit (its buddy) that
// holds a number: an arrow steps the buddy's number by one within the
// range, and set_position writes a position into the buddy. The buddy's
// text changes, and its window hears of it, as if the user had typed it.
//
// User-interface thread only.

#include <QWidget>

#include <string>

class QLineEdit;

namespace ui {

class SpinButton : public QWidget {
public:
    explicit SpinButton(QWidget* parent = nullptr);

    void set_buddy(QLineEdit* buddy) { buddy_ = buddy; }
    void set_range(int low, int high);
    // Limited to the range; the buddy's text is rewritten only when it does
    // not show that number already, so that typing in it is not disturbed.
    void set_position(int position);
    // The buddy's number within the range (the low end when it holds none).
    int position() const;
    // What a click on an arrow does: up is +1.
    void step(int delta);

private:
    QLineEdit* buddy_ = nullptr;
    int low_ = 0;
    int high_ = 100;
};

// An edit's text as a signed number: 0 when it holds none, an overflow
// held at the int's limits.
int edit_number(const std::wstring& text);

} // namespace ui
