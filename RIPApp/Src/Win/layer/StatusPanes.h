#pragma once
// The panes of a frame's status bar: pane 0 is the message pane and takes
// the room the others leave; the others have a width of their own.
//
// User-interface thread only.

#include <string>
#include <vector>

class QLabel;
class QStatusBar;

namespace ui {

class StatusPanes {
public:
    StatusPanes() = default;
    // The bar keeps count panes from then on.
    StatusPanes(QStatusBar* bar, int count);

    int pane_count() const { return static_cast<int>(panes_.size()); }
    // Panes past the first; pane 0 stretches.
    void set_pane_width(int index, int pixels);
    int pane_width(int index) const;
    void set_pane_text(int index, const std::wstring& text);
    std::wstring pane_text(int index) const;

private:
    std::vector<QLabel*> panes_; // children of the bar
};

} // namespace ui
