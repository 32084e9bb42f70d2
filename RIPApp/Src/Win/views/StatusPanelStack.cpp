/*
 * Keeps status panels in step with a document, in one variant per printer and in the other per
 * job. A hint is ignored, or leads to Refresh, which updates panels in place while they still fit,
 * or to Rebuild, which makes them again from the top and then calls rebuilt(). Draw looks each
 * panel's row up in the document passed in last, so that document must still exist when the window
 * paints. Parent and metrics have to be set before the first Rebuild, because the panels receive
 * them in Init.
 */
#include "Win/views/StatusPanelStack.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/JobStatusView.h"
#include "Win/views/PrinterStatusView.h"
#include "core/CoreLog.h"
#include "core/PrinterListAccess.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"

#include <QPainter>

#include <algorithm>

// The limits can make the panels wider than the window: a client width of 319 with c = 10 gives
// 269, which is raised to 450, and the surrounding scroll area has to cover the rest.
int status_view_width(int client_width, int c) {
    int width = client_width - 5 * c;
    width = std::min(width, 100 * c);
    return std::max(width, 45 * c);
}

void StatusPanelStack::set_metrics(int char_width, int row_height, int view_width) {
    char_width_ = char_width;
    row_height_ = row_height;
    view_width_ = view_width;
    // A starting height for an unbuilt stack. Once Rebuild has set a height from its panels, new
    // metrics must not overwrite it.
    if (content_height_ == 0)
        content_height_ = 4 * row_height + 4;
}

void StatusPanelStack::Draw(QPainter& painter) {
    if (panels_.empty()) {
        painter.drawText(QPoint(10, 10 + painter.fontMetrics().ascent()),
                         QString::fromStdWString(empty_text()));
        return;
    }
    // row_of dereferences the document, so this test has to come before the loop.
    if (document_ == nullptr)
        return;
    for (const auto& panel : panels_) {
        const JobRow* row = row_of(*panel);
        // A job panel whose row has gone is left out, while a printer panel is drawn with a null
        // row.
        if (row != nullptr || draws_without_row())
            panel->Draw(painter, row);
    }
    const QPen old = painter.pen();
    painter.setPen(QPen(Qt::black, 1));
    for (const int y : separator_ys())
        painter.drawLine(0, y, view_width_, y);
    painter.setPen(old);
}

std::vector<int> StatusPanelStack::separator_ys() const {
    std::vector<int> ys;
    int y = 1;
    for (const auto& panel : panels_) {
        y += panel->GetHeight();
        ys.push_back(y);
    }
    return ys;
}

std::unique_ptr<JobStatusBase> create_printer_status_view() {
    return std::make_unique<PrinterStatusView>();
}

// ---- printers

void PrintStatusPanels::OnDocumentHint(CHalvion6Doc& document, int hint) {
    // A changed printer list needs new panels. The hints that return at once leave the panels as
    // they are, and the rest bring new figures for the existing ones.
    switch (hint) {
    case doc_hint::selection:
    case doc_hint::spooling:
    case doc_hint::attended:
    case doc_hint::tickle_answered:
        return;
    case doc_hint::printers_changed:
        Rebuild(document);
        return;
    default:
        Refresh(document);
    }
}

void PrintStatusPanels::Rebuild(CHalvion6Doc& document) {
    document_ = &document;
    panels_.clear();
    const SchedulerJobStatsMessage* stats = document.GetJobStats();
    // Without statistics the list is not asked for; the panels stay cleared and the window shows
    // its empty text.
    IPrinterListAccess* printers = stats != nullptr ? get_printer_list_access(true) : nullptr;
    if (printers != nullptr) {
        int y = 1;
        int index = 0;
        for (const int32_t id : printers->get_printer_ids()) {
            PrinterNames names;
            // Counted before the lookups that may skip a printer, so place stays the position in
            // the id list: if the second of three ids is gone, the third still gets place 2.
            const int place = index++;
            if (!printers->get_printer_names(id, names))
                continue; // removed since the ids were copied
            std::unique_ptr<JobStatusBase> panel = create_printer_status_view();
            // A panel that fails here is dropped before y moves on, so it leaves no gap.
            if (!panel->Init(parent_, view_width_ - 4, char_width_, row_height_, 1, y, 0, false,
                             L"", names.name, place, id))
                continue;
            // Overwritten for each panel, so the last one decides. With panels 72 high the first
            // lies at 1 and gives 77; the second lies at 75 and gives 151.
            content_height_ = y + panel->GetHeight() + 4;
            panel->CreateControls();
            // No row is looked up here; the job's name and id arrive with the next Refresh.
            panel->SetStats(*stats, nullptr);
            y += panel->GetHeight() + 2;
            panels_.push_back(std::move(panel));
        }
    }
    rebuilt();
}

void PrintStatusPanels::Refresh(CHalvion6Doc& document) {
    document_ = &document;
    const SchedulerJobStatsMessage* stats = document.GetJobStats();
    if (stats == nullptr)
        return;
    // With nothing to update, statistics that arrive after an empty build lead to a full one.
    if (panels_.empty()) {
        Rebuild(document);
        return;
    }
    for (const auto& panel : panels_) {
        const JobRow* row = document.FindRowByPrinter(panel->printer_id());
        if (auto* printer = dynamic_cast<PrinterStatusView*>(panel.get())) {
            // A printer without a row gets an empty name and job id 0, which clears what its
            // previous job left. row_of later finds the row to draw by job id, so the id has to
            // follow the row.
            printer->set_name(row != nullptr ? row->document_path : std::wstring());
            printer->set_job_id(row != nullptr ? row->job_id : 0);
        }
        panel->SetStats(*stats, row);
    }
}

std::wstring PrintStatusPanels::empty_text() const {
    return L"There are no printers defined in the system.";
}

const JobRow* PrintStatusPanels::row_of(const JobStatusBase& panel) const {
    return document_->FindRow(panel.job_id());
}

// ---- jobs being processed

void RipStatusPanels::OnDocumentHint(CHalvion6Doc& document, int hint) {
    // These panels follow jobs, so a changed printer list is ignored here as well.
    switch (hint) {
    case doc_hint::selection:
    case doc_hint::spooling:
    case doc_hint::attended:
    case doc_hint::tickle_answered:
    case doc_hint::printers_changed:
        return;
    default:
        Refresh(document);
    }
}

void RipStatusPanels::Rebuild(CHalvion6Doc& document) {
    document_ = &document;
    panels_.clear();
    const SchedulerJobStatsMessage* stats = document.GetJobStats();
    JobList* jobs = nullptr;
    if (stats != nullptr) {
        // Asked for only when there are statistics, so a missing list is not logged before there
        // is anything to show.
        jobs = get_the_job_list();
        if (jobs == nullptr)
            log_missing_list(L"Job List");
    }
    if (jobs != nullptr) {
        int y = 1;
        for (const SchedulerJobStatsEntry& entry : stats->entries()) {
            const JobRow* row = document.FindRow(entry.job_id);
            // The pointer from the list is owned here and freed at the end of each pass. It serves
            // only to test that the job still exists; the panel takes its data from the row and
            // the statistics.
            const std::unique_ptr<Job> job(row != nullptr ? jobs->get(entry.job_id) : nullptr);
            if (!job)
                continue;
            auto panel = std::make_unique<JobStatusView>();
            panel->SetName(get_text(934));
            if (!panel->Init(parent_, view_width_ - 4, char_width_, row_height_, 1, y, entry.job_id,
                             false, row->document_path, L"", 0, 0))
                continue;
            content_height_ = y + panel->GetHeight() + 4;
            y += panel->GetHeight() + 2;
            panel->CreateControls();
            panel->SetStats(*stats, row);
            panels_.push_back(std::move(panel));
        }
    }
    rebuilt();
}

void RipStatusPanels::Refresh(CHalvion6Doc& document) {
    document_ = &document;
    const SchedulerJobStatsMessage* stats = document.GetJobStats();
    if (stats == nullptr)
        return;
    // Equal counts and a statistics entry for each panel mean the same jobs, given that ids do not
    // repeat. Panels for 4 and 7 against entries for 4 and 9 agree in count, but 7 is not found,
    // so the panels are rebuilt. An entry that Rebuild skipped keeps the counts apart, so the next
    // refresh tries it again.
    const bool same_jobs = stats->entries().size() == panels_.size() &&
                           std::all_of(panels_.begin(), panels_.end(), [&](const auto& panel) {
                               return stats->find_entry(panel->job_id()) != nullptr;
                           });
    if (!same_jobs) {
        Rebuild(document);
        return;
    }
    // A panel whose row is missing keeps its last figures, and Draw leaves it out.
    for (const auto& panel : panels_)
        if (const JobRow* row = document.FindRow(panel->job_id()))
            panel->SetStats(*stats, row);
}

std::wstring RipStatusPanels::empty_text() const {
    return get_text(924);
}

const JobRow* RipStatusPanels::row_of(const JobStatusBase& panel) const {
    return document_->FindRow(panel.job_id());
}
