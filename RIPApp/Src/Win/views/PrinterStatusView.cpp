/*
 * Draws one printer's panel: its names, the page and times of the job being printed, a progress
 * bar and the press's status. CreateControls fixes the cells and makes the bar, so it comes before
 * any drawing. Update turns the job entry into shown_ and the bar's value and asks the parent to
 * repaint; Draw then paints whatever texts gathers, which reads shown_ and queries the printer
 * list afresh each time.
 */
#include "Win/views/PrinterStatusView.h"

#include "Win/layer/QtRect.h"

#include "Win/forms/JobRow.h"
#include "core/PrinterListAccess.h"
#include "foundation/TextCatalogue.h"

#include <QPainter>
#include <QProgressBar>
#include <QWidget>

#include <array>

namespace {

constexpr int label_chars = 11;
constexpr int32_t status_capacity = 256;
constexpr uint32_t inactive_text = 929;

using ui::to_qrect;

// The printer the panel shows: its own, or the list's first when it has none.
int32_t shown_printer(IPrinterListAccess& printers, int32_t printer_id) {
    if (printer_id > 0)
        return printer_id;
    const std::vector<int32_t> ids = printers.get_printer_ids();
    return ids.empty() ? 0 : ids.front();
}

} // namespace

// Row k runs from row_top(k) to row_top(k + 1), so neighbouring rows share an edge. The fourth row
// is split in half between the two times: with x0 = 0, width = 200 and c = 8 it starts at 18,
// splits at 106 and ends at 195.
JobPanelCells printer_panel_cells(int x0, int y0, int width, int c, int h) {
    const auto row_top = [&](int k) { return y0 + 2 + (k - 1) * h; };
    const int right = x0 + width - 3;
    const int label_end = x0 + label_chars * c;
    const int start_left = x0 + 2 + 2 * c;
    const int middle = start_left + (right - start_left - 2) / 2;
    JobPanelCells l;
    l.title = {x0 + 2, row_top(1), label_end, row_top(2)};
    l.name = {label_end, row_top(1), right, row_top(2)};
    l.status = {label_end, row_top(2), right, row_top(3)};
    l.page = {x0 + 2, row_top(3), x0 + (label_chars - 1) * c, row_top(4)};
    l.progress = {label_end, row_top(3), right - 1, row_top(4) - 1};
    l.start = {start_left, row_top(4), middle, row_top(5)};
    l.elapsed = {middle, row_top(4), right - 2, row_top(5)};
    return l;
}

// The bar exists only when there was a parent to hold it; deleting a null pointer does nothing.
PrinterStatusView::~PrinterStatusView() {
    delete progress_.data();
}

QProgressBar* PrinterStatusView::progress_bar() const {
    return progress_.data();
}

// Works once: a second call returns false and leaves cells and bar as they are. Without a parent
// the cells are still computed, so texts can be placed with no bar.
bool PrinterStatusView::CreateControls() {
    if (controls_made_)
        return false;
    cells_ = printer_panel_cells(x_, y_, width_, char_width_, row_height_);
    if (parent_ != nullptr) {
        progress_ = make_panel_progress(parent_, cells_.progress);
    }
    controls_made_ = true;
    return true;
}

// Gathers the texts with their cells, alignment and colour, apart from any painting. Without a
// printer list the title is just name2_ and no status is given.
std::vector<PanelText> PrinterStatusView::texts(const JobRow* row) {
    std::vector<PanelText> out;
    IPrinterListAccess* printers = get_printer_list_access(false);
    std::wstring title = name2_;
    // A set name2_ wins; the type name of the printer shown only fills in for an empty one.
    if (title.empty() && printers != nullptr) {
        PrinterNames names;
        if (printers->get_printer_names(shown_printer(*printers, printer_id_), names))
            title = names.type_name;
    }
    out.push_back({cells_.title, title, false, false});
    out.push_back({cells_.name, name_, false, false});
    if (shown_) {
        out.push_back({cells_.page, panel_page_text(entry_.print_page), true, false});
        // Without a row there is nothing to measure from.
        if (row != nullptr)
            if (const std::optional<PanelTimeTexts> times =
                    panel_time_texts(row->print_start, remembered_start_)) {
                out.push_back({cells_.start, times->start, false, false});
                out.push_back({cells_.elapsed, times->elapsed, true, false});
            }
    }
    if (printers != nullptr) {
        const int32_t id = shown_printer(*printers, printer_id_);
        // The press itself may say it is ready; the server sends it nothing.
        if (PrinterNames names;
            id != 0 && printers->get_printer_names(id, names) && !names.active) {
            // Returning here keeps the plug-in from being asked, so its own status cannot
            // contradict the inactive text.
            out.push_back({cells_.status, get_text(inactive_text), false, true});
            return out;
        }
        if (InterfacePtr<IHvPrinter> plugin =
                id != 0 ? printers->get_printer_instance(id) : InterfacePtr<IHvPrinter>()) {
            // The zeroed buffer reads as empty text if the plug-in writes nothing, and the null
            // forced into its last place ends the string even if all 256 characters were filled.
            std::array<wchar_t, status_capacity> buffer{};
            const int32_t code = plugin->GetStatus(buffer.data(), status_capacity);
            buffer.back() = L'\0';
            const std::wstring text = buffer.data();
            // A nonzero code turns the text red, but a code without text shows nothing.
            if (!text.empty())
                out.push_back({cells_.status, text, false, code != 0});
        }
    }
    return out;
}

// The painter belongs to the caller, so its pen is put back after the texts and again after the
// dotted frame. Texts too wide for their cell are cut with an ellipsis.
void PrinterStatusView::Draw(QPainter& painter, const JobRow* row) {
    const QPen old = painter.pen();
    for (const PanelText& text : texts(row)) {
        const QRect box = to_qrect(text.cell);
        painter.setPen(text.red ? QColor(255, 0, 0) : old.color());
        const QString shown = painter.fontMetrics().elidedText(QString::fromStdWString(text.text),
                                                               Qt::ElideRight, box.width());
        painter.drawText(box,
                         Qt::TextSingleLine | Qt::AlignVCenter |
                             (text.right_aligned ? Qt::AlignRight : Qt::AlignLeft),
                         shown);
    }
    painter.setPen(old);
    if (frame_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(QRect(x_, y_, width_, GetHeight()));
        painter.setPen(old);
    }
}

// The row is not needed here; the times are worked out from it when drawing. Visibility is touched
// only when it changes, but the panel is repainted on every call.
void PrinterStatusView::Update(const JobRow* /*row*/) {
    const bool shown = entry_.job_id > 0 && entry_.printing;
    if (shown != shown_ && progress_)
        progress_->setVisible(shown);
    shown_ = shown;
    if (shown_) {
        double p = entry_.print_progress * 100.0;
        // Written as a negated comparison so that a NaN also becomes 0, which a plain p <= 0.0
        // would let through to the integer cast.
        if (!(p > 0.0))
            p = 0.0;
        else if (p > 100.0)
            p = 100.0;
        if (progress_)
            progress_->setValue(static_cast<int>(p + 0.5));
    }
    if (parent_ != nullptr)
        parent_->update(QRect(x_, y_, width_, GetHeight()));
}
