/*
 * Paints one list row in layers: it gathers the row's rectangles and text widths, has
 * layout_list_item turn them into areas for the current highlight mode, then fills the background,
 * draws the images and label of column 0, the other columns, and last the focus frame. Later
 * layers cover earlier ones, so the order matters.
 */
#include "Win/views/CMyListControl.h"

#include "Win/layer/QtRect.h"

#include "Win/layer/ItemState.h"

#include <QPainter>

namespace {

using ui::to_qrect;

Qt::Alignment cell_alignment(ui::ColumnAlign align) {
    switch (align) {
    case ui::ColumnAlign::right:
        return Qt::AlignRight;
    case ui::ColumnAlign::center:
        return Qt::AlignHCenter;
    case ui::ColumnAlign::left:
        break;
    }
    return Qt::AlignLeft;
}

// One line, vertically centred, "&" taken as it is, cut with an ellipsis at its end.
void draw_cell_text(QPainter& painter, const ui::Rect& place, const std::wstring& text,
                    Qt::Alignment align) {
    // A column narrower than its margins can leave a negative width, which is raised to 0 before
    // the text is cut.
    const QString elided = painter.fontMetrics().elidedText(
        QString::fromStdWString(text), Qt::ElideRight, std::max(place.width(), 0));
    painter.drawText(to_qrect(place),
                     static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), elided);
}

} // namespace

CMyListControl::CMyListControl(QWidget* parent) : ui::ListControl(parent) {}

bool CMyListControl::draw_item(QPainter& painter, int item) const {
    namespace st = ui::item_state;
    const uint32_t state = item_state(item, st::all);
    const bool highlighted = is_item_highlighted(state, hasFocus(), show_selection_always());

    const QFontMetrics metrics(font());
    const std::wstring label = item_text(item, 0);
    ListItemGeometry geometry;
    geometry.bounds = item_rect(item, ui::ItemPart::bounds);
    geometry.label = item_rect(item, ui::ItemPart::label);
    geometry.client_right = client_rect().right;
    // Column 0 is included here, while the layout's cells begin at column 1.
    for (int c = 0; c < column_count(); ++c)
        geometry.column_widths.push_back(column_width(c));
    // Measured in the list's own font, which the painter is given below; with two different fonts
    // the label's area would not fit the text drawn in it.
    geometry.label_text_width = metrics.horizontalAdvance(QString::fromStdWString(label));
    geometry.margin = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
    const ListItemLayout layout = layout_list_item(geometry, highlight_mode_);

    // The row's own colours (red for a job in error) while it is not highlighted.
    const ui::RowColours row = row_colours(item);
    const QColor highlight = palette().color(QPalette::Highlight);
    painter.setFont(font());
    painter.fillRect(to_qrect(layout.highlight), highlighted ? highlight : row.background);
    painter.setPen(highlighted ? palette().color(QPalette::HighlightedText) : row.text);

    // Saved after the pen is set, so the restore undoes the clip and keeps the pen for the
    // columns.
    painter.save();
    painter.setClipRect(to_qrect(layout.column0), Qt::IntersectClip);
    // State images are numbered from 1, with 0 for none, while the image list counts from 0: state
    // image 1 draws picture 0.
    if (const uint32_t number = st::state_image_of(state); number != 0 && state_images() != nullptr)
        state_images()->draw(painter, static_cast<int>(number) - 1,
                             QPoint(layout.column0.left, layout.column0.top), {});
    if (item_images() != nullptr) {
        const ui::Rect icon = item_rect(item, ui::ItemPart::icon);
        item_images()->draw(painter, item_image(item), QPoint(icon.left, icon.top),
                            {highlighted, highlight, static_cast<int>(st::overlay_of(state))});
    }
    draw_cell_text(painter, layout.label_text, label, Qt::AlignLeft);
    painter.restore();

    // In this mode the highlight ends with the label, so the other columns go back to the row's
    // own text colour and are filled with its background cell by cell.
    const bool label_only = highlight_mode_ == static_cast<int>(HighlightMode::label_text);
    if (label_only)
        painter.setPen(row.text);
    painter.save();
    painter.setClipRect(to_qrect(layout.columns_clip), Qt::IntersectClip);
    for (size_t n = 0; n < layout.cells.size(); ++n) {
        // cells[0] and texts[0] belong to column 1, as column 0 was drawn above.
        const int column = static_cast<int>(n) + 1;
        if (label_only)
            painter.fillRect(to_qrect(layout.cells[n]), row.background);
        const std::wstring text = item_text(item, column);
        if (!text.empty())
            draw_cell_text(painter, layout.texts[n], text, cell_alignment(column_align(column)));
    }
    painter.restore();

    if ((state & st::focused) != 0 && hasFocus()) {
        painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so a row
        // 100 wide would be framed 101 wide without the adjustment.
        painter.drawRect(to_qrect(layout.highlight).adjusted(0, 0, -1, -1));
    }
    return true;
}
