/*
 * Fills a status bar with labels and reaches them by index; the setters ignore an index outside
 * the panes, and the getters answer it with 0 or an empty string.
 */
#include "Win/layer/StatusPanes.h"

#include <QLabel>
#include <QStatusBar>

namespace ui {

StatusPanes::StatusPanes(QStatusBar* bar, int count) {
    for (int i = 0; i < count; ++i) {
        auto* pane = new QLabel(bar);
        // The stretch of 1 gives pane 0 the spare room; permanent widgets sit at the right end,
        // where the bar's temporary messages do not cover them.
        if (i == 0) {
            bar->addWidget(pane, 1);
        } else {
            pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            bar->addPermanentWidget(pane);
        }
        panes_.push_back(pane);
    }
}

void StatusPanes::set_pane_width(int index, int pixels) {
    // Pane 0 is left out because a fixed width would stop it stretching.
    if (index > 0 && index < pane_count())
        panes_[static_cast<size_t>(index)]->setFixedWidth(pixels);
}

int StatusPanes::pane_width(int index) const {
    return index >= 0 && index < pane_count() ? panes_[static_cast<size_t>(index)]->width() : 0;
}

void StatusPanes::set_pane_text(int index, const std::wstring& text) {
    if (index >= 0 && index < pane_count())
        panes_[static_cast<size_t>(index)]->setText(QString::fromStdWString(text));
}

std::wstring StatusPanes::pane_text(int index) const {
    return index >= 0 && index < pane_count()
               ? panes_[static_cast<size_t>(index)]->text().toStdWString()
               : std::wstring();
}

} // namespace ui
