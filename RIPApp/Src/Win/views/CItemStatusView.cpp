/*
 * Draws the strip above the queue and keeps two panels in step with the document's selected row.
 * The document reports changes through on_update, which either refreshes the panels or repaints
 * only the part the hint concerns. RefreshPanels drops panels that belong to another job and makes
 * new ones on demand, while paintEvent draws only what already exists. Both rely on metrics_ and
 * columns_, which OnInitialUpdate sets during construction and each resize works out again.
 */
#include "Win/views/CItemStatusView.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/JobStatusView.h"
#include "Win/views/StatusPanelStack.h"
#include "core/CoreLog.h"
#include "foundation/TextCatalogue.h"
#include "jobs/JobList.h"
#include "printers/PrinterList.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

namespace {

// The switch pictures: a small disc, green when the switch is on, red with
// a bar across when it is off.
void draw_switch(QPainter& painter, int x, int y, bool on) {
    // The save and restore pair keeps the pen and brush set here from reaching the caller, which
    // draws its red "off" text straight after this call with the pen it chose before.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(on ? QColor(0, 170, 0) : QColor(255, 255, 255));
    painter.drawEllipse(x + 1, y + 1, 13, 13);
    if (!on) {
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.drawLine(x + 3, y + 3, x + 12, y + 12);
    }
    painter.restore();
}

// The spinner: a disc of red and green quarters turned by frame eighths.
void draw_spinner(QPainter& painter, int x, int y, int frame) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect disc(x, y + 1, 14, 14);
    // drawPie counts in sixteenths of a degree, anticlockwise from three o'clock. For frame 1,
    // quarter 1 starts at (45 + 90) * 16 = 2160 and spans 90 * 16 = 1440.
    for (int quarter = 0; quarter < 4; ++quarter) {
        painter.setBrush(quarter % 2 == 0 ? QColor(220, 0, 0) : QColor(0, 170, 0));
        painter.setPen(Qt::NoPen);
        painter.drawPie(disc, (frame * 45 + quarter * 90) * 16, 90 * 16);
    }
    painter.restore();
}

} // namespace

CItemStatusView::CItemStatusView(CHalvion6Doc& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    // The view registers before its first layout; the destructor undoes this with remove_view, so
    // the document keeps no pointer to a destroyed strip.
    document_.add_view(this);
    OnInitialUpdate();
}

CItemStatusView::~CItemStatusView() {
    // The panels were initialised with this widget, so they go first, while the strip is still
    // whole and registered with the document.
    job_panel_.reset();
    printer_panel_.reset();
    document_.remove_view(this);
}

void CItemStatusView::OnInitialUpdate() {
    // The strip takes no input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    font_ = font();
    font_.setPixelSize(12);
    const QFontMetrics fm(font_);
    // QFontInfo describes the font really in use after matching, not the one asked for, so the
    // pitch passed on is that of the drawn text.
    metrics_ = strip_metrics(!QFontInfo(font_).fixedPitch(), fm.averageCharWidth(), fm.height(),
                             fm.leading());
    compute_layout();
}

// strip_columns gives a fresh content height, so a larger one reached earlier through
// fit_panel_height is carried over. The height therefore never shrinks, and a resize does not cut
// off a tall panel.
void CItemStatusView::compute_layout() {
    const int content = columns_.content_height;
    columns_ = strip_columns(width(), metrics_);
    if (content > columns_.content_height)
        columns_.content_height = content;
    setMinimumHeight(columns_.content_height);
}

void CItemStatusView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    compute_layout();
}

// The right bound is exclusive: passing col1 + 1 and col2 - 1 repaints from just after the first
// divider up to col2 - 2.
void CItemStatusView::invalidate_columns(int left, int right) {
    update(QRect(left, 0, right - left, columns_.content_height));
}

// Hints not listed here repaint the whole strip. A hint that needs no repaint must have its own
// case, as printers_changed does.
void CItemStatusView::on_update(ui::IView*, int hint) {
    switch (hint) {
    case doc_hint::selection:
    case doc_hint::rows_rebuilt:
    case doc_hint::row_changed:
    case 4:
    case doc_hint::job_stats:
        RefreshPanels();
        break;
    case doc_hint::ripping_or_printing:
    case doc_hint::spooling:
    case doc_hint::attended:
        invalidate_columns(0, columns_.col1);
        break;
    case doc_hint::tickle_answered:
        // Frames run from 0 to 7 and wrap round. Only the corner holding the spinner is repainted,
        // which keeps frequent ticks cheap.
        spinner_ = (spinner_ + 1) % spinner_frames;
        update(QRect(0, 0, 20, 18));
        break;
    case doc_hint::printers_changed:
        break;
    default:
        update();
        break;
    }
}

// Only ever raises the height: with a content height of 100, a panel of 120 raises it to 122,
// while one of 98 or less leaves it alone.
void CItemStatusView::fit_panel_height(const JobStatusBase& panel) {
    if (panel.GetHeight() + 2 > columns_.content_height) {
        columns_.content_height = panel.GetHeight() + 2;
        setMinimumHeight(columns_.content_height);
    }
}

// Null has two causes: no job list, which is only logged, or a job that has gone, which rebuilds
// the rows. After a rebuild the row reference may no longer be valid, so callers must return
// without reading it again.
std::unique_ptr<Job> CItemStatusView::row_job(const JobRow& row, int first_column,
                                              int last_column) {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return nullptr;
    }
    std::unique_ptr<Job> job{jobs->get(row.job_id)};
    // The row is stale: the rows are built again and its panel's place cleared.
    if (!job) {
        document_.RebuildRows();
        invalidate_columns(first_column, last_column);
    }
    return job;
}

// The job is fetched only to prove that it still exists. The panel becomes a member after Init has
// succeeded, so a failure leaves job_panel_ empty and the next refresh tries again.
bool CItemStatusView::make_job_panel(const JobRow& row) {
    if (!row_job(row, columns_.col1 + 1, columns_.col2 - 1))
        return false;
    auto panel = std::make_unique<JobStatusView>();
    panel->SetName(get_text(934));
    if (!panel->Init(this, columns_.col2 - columns_.col1 - 4, metrics_.char_width,
                     metrics_.row_height, columns_.col1 + 2, 1, row.job_id, false,
                     row.document_path, L"", 0, 0))
        return false;
    fit_panel_height(*panel);
    panel->CreateControls();
    job_panel_ = std::move(panel);
    invalidate_columns(columns_.col1 + 1, columns_.col2 - 1);
    return true;
}

// Called only while there is no printer panel, so each early return leaves the printer column
// without one. The job copy is needed just for the check of its printer type.
bool CItemStatusView::make_printer_panel(const JobRow& row) {
    const std::unique_ptr<Job> job = row_job(row, columns_.col2 + 1, columns_.col3 - 1);
    if (!job)
        return false;
    // A job whose printer type is gone gets no printer panel.
    if (job->get_settings().get_printer_type() == nullptr)
        return false;
    std::unique_ptr<JobStatusBase> panel = create_printer_status_view();
    if (!panel || !panel->Init(this, columns_.col3 - columns_.col2 - 4, metrics_.char_width,
                               metrics_.row_height, columns_.col2 + 2, 1, row.job_id, false,
                               row.document_path, row.printer_name, 0, 0))
        return false;
    fit_panel_height(*panel);
    panel->CreateControls();
    printer_panel_ = std::move(panel);
    invalidate_columns(columns_.col2 + 1, columns_.col3 - 1);
    return true;
}

// Works in a fixed order: drop what no longer fits, make the job panel, feed it, then do the same
// for the printer panel. If the job panel cannot be made the refresh ends there, so the printer
// panel is not touched.
void CItemStatusView::RefreshPanels() {
    const JobRow* row = document_.GetSelectedRow();
    if (row == nullptr) {
        if (job_panel_) {
            job_panel_.reset();
            invalidate_columns(columns_.col1 + 1, columns_.col2 - 1);
        }
        printer_panel_.reset();
        invalidate_columns(columns_.col2 + 1, columns_.col3);
        return;
    }
    // A panel is tied to one job when it is initialised, so another job needs a new panel. If the
    // selection stays on the same job, the existing panels are kept and only updated.
    if (job_panel_ && job_panel_->job_id() != row->job_id)
        job_panel_.reset();
    if (printer_panel_ && printer_panel_->job_id() != row->job_id)
        printer_panel_.reset();

    if (!job_panel_ && !make_job_panel(*row))
        return;
    const SchedulerJobStatsMessage* stats = document_.GetJobStats();
    if (stats != nullptr)
        job_panel_->SetStats(*stats, row);
    else
        job_panel_->Update(row);

    // The same job can have been moved to another printer: the id is passed on every time, but the
    // column is repainted only when the name differs.
    if (printer_panel_) {
        printer_panel_->set_printer_id(row->printer_id);
        if (printer_panel_->name2() != row->printer_name) {
            printer_panel_->set_name2(row->printer_name);
            invalidate_columns(columns_.col2 + 1, columns_.col3 - 1);
        }
    } else if (!make_printer_panel(*row)) {
        return;
    }
    if (stats != nullptr)
        printer_panel_->SetStats(*stats, row);
}

void CItemStatusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setFont(font_);
    draw_spinner(painter, 4, 0, spinner_);
    const int switches[3] = {document_.GetSpooling(), document_.GetRipping(),
                             document_.GetPrinting()};
    const std::wstring off_text = get_text(930);
    painter.setPen(QColor(255, 0, 0));
    // Lines are counted from 1 for switch_line_y and the array from 0, so k = 2 takes switches[1],
    // the RIP'ing switch. The order of the array is thus the order on screen.
    for (int k = 1; k <= 3; ++k) {
        const int y = switch_line_y(k, metrics_.row_height);
        const bool on = switches[k - 1] != 0;
        draw_switch(painter, 4, y, on);
        if (!on)
            painter.drawText(QRect(21, y, columns_.col1 - 21, metrics_.row_height),
                             Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdWString(off_text));
    }
    painter.setPen(palette().color(QPalette::Text));
    for (int x : {columns_.col1, columns_.col2, columns_.col3})
        painter.drawLine(x, 0, x, height());
    // Qt does not support exceptions leaving an event handler, so whatever a panel throws has to
    // be stopped here.
    try {
        draw_panels(painter);
    } catch (...) {
        // The rest of the strip is still drawn.
    }
}

// With a row selected, a missing panel simply leaves its column blank. With none, the job column
// gets a fixed text and the printer column the status of the first printer in the list's order;
// that column stays blank if there is no list, no printer or no copy.
void CItemStatusView::draw_panels(QPainter& painter) {
    const JobRow* row = document_.GetSelectedRow();
    if (row != nullptr) {
        if (job_panel_)
            job_panel_->Draw(painter, row);
        if (printer_panel_)
            printer_panel_->Draw(painter, row);
        return;
    }
    painter.drawText(
        QRect(columns_.col1 + 1, 0, columns_.col2 - 2 - columns_.col1 - 1, columns_.content_height),
        Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdWString(get_text(922)));
    PrinterList* printers = get_the_printer_list();
    if (printers == nullptr)
        return;
    const std::vector<int32_t> ids = printers->get_order();
    if (ids.empty())
        return;
    std::unique_ptr<Printer> printer{printers->get_copy(ids.front())};
    if (!printer)
        return;
    std::wstring status;
    // The call fills in the text and also tells whether the status is fine; if not, the text is
    // drawn in red and the caller's pen is put back afterwards.
    const bool fine = printer->get_status_text(status);
    const QPen old = painter.pen();
    if (!fine)
        painter.setPen(QColor(255, 0, 0));
    painter.drawText(
        QRect(columns_.col2 + 1, 0, columns_.col3 - columns_.col2 - 1, columns_.content_height),
        Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdWString(status));
    painter.setPen(old);
}
