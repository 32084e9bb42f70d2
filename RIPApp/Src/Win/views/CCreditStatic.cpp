/*
 * Scrolls credit lines and pictures up a column over a background. Each timer step moves a
 * transparent layer (credits_) up one row, draws the rising line or picture at its foot, and
 * composes background, layer and fixed texts into frame_, which painting only copies to the
 * screen. The position in the text is kept by scroll_, which must be advanced once per step to
 * stay level with the layer. Painting while stopped starts the scrolling again.
 */
#include "Win/views/CCreditStatic.h"

#include "Win/views/ControlStrings.h"
#include "foundation/TextCatalogue.h"
#include "platform/NumberText.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cwchar>

namespace {

// A text that gives no number counts as 0.
int catalogue_number(uint32_t id) {
    return platform::number_of<int32_t>(get_text(id)).value_or(0);
}

} // namespace

const std::array<QColor, CreditScroll::style_count> CCreditStatic::colours{
    QColor(255, 0, 0), QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 255, 255)};

// The two places are numbered differently: info_place_ has x in 508 and y in 507, still_place_ has
// x in 522 and y in 523.
CCreditStatic::CCreditStatic(QWidget* parent)
    : QWidget(parent), column_top_(catalogue_number(501)), column_bottom_(catalogue_number(502)),
      column_shift_(catalogue_number(503)), info_{QString::fromStdWString(get_text(504)),
                                                  QString::fromStdWString(get_text(505)),
                                                  QString::fromStdWString(get_text(506))},
      info_place_(catalogue_number(508), catalogue_number(507)),
      still_(QString::fromStdWString(get_text(521))),
      still_place_(catalogue_number(522), catalogue_number(523)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CCreditStatic::set_lines(const std::wstring& text, wchar_t separator) {
    scroll_.set_lines(text, separator);
}

bool CCreditStatic::start_scrolling() {
    // Dropping the layer makes the next step create an empty one, so no rows of an earlier run
    // remain.
    credits_ = QImage();
    if (!scroll_.start())
        return false;
    timer_.start(scroll_.speed(), this);
    return true;
}

void CCreditStatic::stop_scrolling() {
    timer_.stop();
    credits_ = QImage();
}

// Empty until the first step has chosen a width. The corners are inclusive, hence the -1 terms:
// with width 491, column width 196 and no shift, the column runs from x 147 to 342.
QRect CCreditStatic::column() const {
    if (column_width_ == 0)
        return {};
    const int left = (width() - column_width_) / 2 - column_shift_;
    return QRect(QPoint(left, column_top_),
                 QPoint(left + column_width_ - 1, height() - 1 - column_bottom_));
}

QFont CCreditStatic::style_font(int style) const {
    QFont font(QString::fromWCharArray(app_text::credits_face_name));
    // The style's height is the whole line, descenders and leading
    // included; the em of the toolkit's font is about four fifths of that.
    font.setPixelSize(CreditScroll::line_heights[size_t(style)] * 4 / 5);
    font.setWeight(QFont::Normal);
    return font;
}

void CCreditStatic::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId())
        step();
    else
        QWidget::timerEvent(event);
}

void CCreditStatic::step() {
    // Chosen here and not in the constructor, which runs before the owner sizes the control; 491
    // pixels give 196.
    if (column_width_ == 0)
        column_width_ = std::max(1, width() * 2 / 5);
    // count_step stands first so that it runs on every step, whatever the other conditions say.
    if (scroll_.count_step() && scroll_.names_picture() && pictures_) {
        const std::wstring& text = scroll_.text();
        // The line's last character is not part of the name looked up.
        picture_ = pictures_(text.substr(0, text.size() - 1));
        if (!picture_.isNull())
            scroll_.take_as_picture();
    }
    scroll_credits(column());
    compose();
    update();
}

void CCreditStatic::scroll_credits(const QRect& area) {
    // True after a start, a stop or a resize; a resize therefore loses the rows already drawn.
    if (credits_.size() != size()) {
        credits_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        credits_.fill(Qt::transparent);
    }
    QPainter painter(&credits_);
    // Source mode copies transparent pixels too; blending would leave the old rows showing through
    // the moved ones.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QImage moved = credits_.copy(area.adjusted(0, 1, 0, 0));
    painter.drawImage(area.topLeft(), moved);
    // The move leaves the old bottom row in place, so it is cleared for the row coming in.
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // What lies below the column comes into it step by step; nothing is
    // drawn outside it.
    painter.setClipRect(area);
    scroll_.rise_one();
    // At a rise of 1 the top lies on the column's last row, so the clip lets one row show; each
    // step shows one more.
    const int top = area.bottom() + 1 - scroll_.rise();
    if (scroll_.picture_rising()) {
        painter.drawImage(area.left() + (area.width() - picture_.width()) / 2, top, picture_);
        // Once fully risen, the picture lives on in the layer's rows and its source can go.
        if (scroll_.rise() >= picture_.height()) {
            picture_ = QImage();
            scroll_.picture_done();
        }
        return;
    }
    if (scroll_.text().empty())
        return;
    const QString line = QString::fromStdWString(scroll_.text());
    painter.setFont(style_font(scroll_.style()));
    const int line_width = painter.fontMetrics().horizontalAdvance(line);
    if (scroll_.first_pass() && line_width > column_width_) {
        // A wide line widens the column for the lines to come; this one is
        // drawn in the column it rose in.
        column_width_ = std::max(width(), line_width);
    }
    painter.setPen(colours[size_t(scroll_.style())]);
    painter.drawText(QRect(area.left(), top, area.width(), scroll_.line_height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, line);
}

void CCreditStatic::compose() {
    frame_ = QImage(size(), QImage::Format_RGB32);
    frame_.fill(Qt::black);
    QPainter painter(&frame_);
    // Without a background the fixed texts are left out as well.
    if (background_.isNull()) {
        if (!credits_.isNull())
            painter.drawImage(0, 0, credits_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), background_);
    if (!credits_.isNull())
        painter.drawImage(0, 0, credits_);

    painter.setFont(QApplication::font());
    painter.setPen(Qt::white);
    const int right = width() - 10;
    // For a width of 491 the text box runs from x 177 to 481, and its text sits 10 pixels above
    // the bottom.
    const int left = right - (width() * 3 / 5 + 10);
    painter.drawText(QRect(left, 0, right - left, height() - 10),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, lower_right_);
    if (std::any_of(info_.begin(), info_.end(),
                    [](const QString& line) { return !line.isEmpty(); })) {
        const int text_height = painter.fontMetrics().height();
        // Drawing at a point takes the baseline, so the ascent is added to make the place the top
        // of the text.
        const int baseline = info_place_.y() + painter.fontMetrics().ascent();
        painter.drawText(info_place_.x(), baseline, info_[0]);
        painter.drawText(info_place_.x(), baseline + text_height, info_[1]);
        // Half a line of extra space goes before the third line: with a text height of 16 it lies
        // 40 below the first.
        painter.drawText(info_place_.x(), baseline + text_height + text_height * 3 / 2, info_[2]);
    }
    if (!still_.isEmpty())
        painter.drawText(still_place_.x(), still_place_.y() + painter.fontMetrics().ascent(),
                         still_);
}

void CCreditStatic::paintEvent(QPaintEvent*) {
    if (!scrolling()) {
        // Composed before the start, so this paint has a frame of the current size to show; the
        // credits join it at the first step.
        compose();
        start_scrolling();
    }
    QPainter painter(this);
    painter.drawImage(0, 0, frame_);
}
