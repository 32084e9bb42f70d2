/*
 * Steps a number that lives only as text in an edit. A step reads the text through position and
 * edit_number, adds the delta and writes the result back through set_position, with the range
 * applied both on reading and on writing. Without a buddy, position answers the low end and
 * set_position does nothing.
 */
#include "Win/layer/SpinButton.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cwctype>

namespace ui {

int edit_number(const std::wstring& text) {
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    if (i == text.size())
        return 0;
    long long value = 0;
    for (; i < text.size(); ++i) {
        // One foreign character voids the whole text: "12a" gives 0, not 12.
        if (text[i] < L'0' || text[i] > L'9')
            return 0;
        // Capped at 2147483648 after each digit, so long input cannot overflow the long long. The
        // cap is one above INT_MAX because -2147483648 is a valid int.
        value = std::min<long long>(value * 10 + (text[i] - L'0'), 1LL + INT_MAX);
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(arrow, &QToolButton::clicked, this, [this, up] { step(up ? 1 : -1); });
        layout->addWidget(arrow);
    }
}

void SpinButton::set_range(int low, int high) {
    // std::clamp needs low_ <= high_, so the ends are sorted and may come in either order.
    low_ = std::min(low, high);
    high_ = std::max(low, high);
}

void SpinButton::set_position(int position) {
    if (buddy_ == nullptr)
        return;
    const QString text = QString::number(std::clamp(position, low_, high_));
    if (buddy_->text() != text)
        buddy_->setText(text);
}

int SpinButton::position() const {
    if (buddy_ == nullptr)
        return low_;
    return std::clamp(edit_number(buddy_->text().toStdWString()), low_, high_);
}

void SpinButton::step(int delta) {
    // With the range 0 to 100 and "250" typed, position answers 100, so a step down gives 99.
    set_position(position() + delta);
}

} // namespace ui
