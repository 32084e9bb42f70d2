/*
 * Shows the job log and the system log as lists in frame windows and keeps them in step with the
 * logs. A frame posts itself a start message, whose handler has the view create its columns and
 * load the rows; after that, document hints append rows or empty the list, and a timer re-reads
 * the job rows' flags. Job commands act on a job id read back from column 0 and reach the user
 * through the callbacks in ui_. At the end, going saves placement and column widths and
 * unregisters the frame.
 */
#include "Win/views/LogFrames.h"

#include "Win/layer/JobClipboard.h"
#include "Win/layer/Menus.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/layer/WindowMessages.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/StandInDialogs.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobLog.h"
#include "platform/NumberText.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>

#include <fmt/printf.h>
#include <fmt/xchar.h>

namespace {

constexpr int min_client_width = 661;
constexpr int min_client_height = 109;
// Items between two repaints of a list being filled.
constexpr int repaint_every = 20;

JobLog* server_job_log() {
    // Gives null when there is no job log or it is of another class; the view accepts that and
    // stays empty.
    return dynamic_cast<JobLog*>(get_job_log());
}

} // namespace

// ---- job log view

CJobLogView::CJobLogView(JobLog* log, Dialogs dialogs, QWidget* parent)
    : LogListView(parent), log_(log) {
    if (log_ == nullptr)
        log_missing_list(L"Job Log");
    set_show_selection_always(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A logged job is history: its row reads grey.
    set_row_colours([this](int) {
        return ui::RowColours{QColor(136, 136, 136), palette().base().color()};
    });
    set_double_clicked([this](int item) { view_job_parameters(item); });
    // The router is given a pointer to this view, so the destructor has to take it out again.
    router_.add_target(this);

    // fast_reprint, reprocess_and_reprint and export_logged_job are handed ui_, so their dialogs,
    // warnings and flag refreshes come back to this view. Without an installed job dialog the
    // callback answers false.
    ui_.run_job_dialog =
        [this, dialog = std::move(dialogs.job_settings)](Job& job, const JobDialogMode& mode) {
            if (dialog)
                return dialog(this, job, mode);
            log_error_line(L"The job log's job-settings dialog is not installed.");
            return false;
        };
    ui_.warn = [this](const std::wstring& text) {
        ui::message_box(this, text, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
    };
    ui_.export_job = [this, dialog = std::move(dialogs.export_job)](const Job& job) {
        if (dialog)
            dialog(this, job);
        else
            show_dialog_not_built(this, L"Export Job");
    };
    ui_.refresh_flags = [this] { RefreshFlags(); };
}

CJobLogView::~CJobLogView() {
    router_.remove_target(this);
}

void CJobLogView::CreateColumns() {
    JobLogColumnWidths chosen = choose_job_log_column_widths(read_job_log_column_widths());
    if (chosen.defaults_restored)
        write_job_log_column_widths(chosen.widths);
    for (int i = 0; i < job_log_column_count; ++i) {
        const JobLogColumn& column = job_log_columns()[i];
        insert_column(i, get_text(column.title_id), column.align, chosen.widths[i]);
    }
    update();
    ReloadAll();
}

void CJobLogView::insert_row(int index, const JobLogRow& row) {
    const int item = insert_item(index, L"");
    set_item_data(item, job_log_flags(row));
    const auto texts = job_log_texts(row);
    for (int c = 0; c < job_log_column_count; ++c)
        set_item_text(item, c, texts[c]);
}

void CJobLogView::ReloadAll() {
    set_redraw(false);
    delete_all_items();
    load_repaints_ = 0;
    if (log_ != nullptr) {
        std::vector<JobLogRow> rows;
        log_->get_rows(rows);
        for (size_t i = 0; i < rows.size(); ++i) {
            insert_row(static_cast<int>(i), rows[i]);
            // The test is also true for i = 0, so 45 rows repaint after rows 0, 20 and 40 and
            // leave load_repaints_ at 3. Switching redraw on and straight off again shows progress
            // without the cost of painting for each row.
            if (i % repaint_every == 0) {
                set_redraw(true);
                ++load_repaints_;
                set_redraw(false);
            }
        }
    }
    set_redraw(true);
    if (item_count() > 0)
        ensure_visible(item_count() - 1);
}

void CJobLogView::RefreshFlags() {
    if (log_ == nullptr)
        return;
    // Relies on item i being log row i, which holds because rows are inserted at their log index.
    // A row the log cannot give keeps its old flags.
    for (int i = 0; i < item_count(); ++i) {
        JobLogRow row;
        if (log_->get_row(i, row))
            set_item_data(i, job_log_flags(row));
    }
    viewport()->update();
}

void CJobLogView::AppendNew() {
    if (log_ == nullptr)
        return;
    const int logged = static_cast<int>(log_->get_order().size());
    // The item count marks how far the log has been shown: with 5 items and 8 logged jobs, rows 5,
    // 6 and 7 are added. A log that has become shorter changes nothing here.
    for (int i = item_count(); i < logged; ++i)
        AppendRow(i);
}

void CJobLogView::AppendRow(int index) {
    JobLogRow row;
    if (log_ == nullptr || !log_->get_row(index, row))
        return;
    insert_row(index, row);
    ensure_visible(item_count() - 1);
}

void CJobLogView::OnDestroy() {
    if (column_count() != job_log_column_count)
        return; // the columns were never made
    std::array<int32_t, job_log_column_count> widths{};
    for (int i = 0; i < job_log_column_count; ++i)
        widths[i] = column_width(i);
    write_job_log_column_widths(widths);
}

int32_t CJobLogView::item_job_id(int item) const {
    if (item < 0 || item >= item_count())
        return 0;
    // Text that is no number gives 0, the same as an item out of range, and menu_state and
    // view_job_parameters take both as no job.
    return platform::number_of<int32_t>(item_text(item, 0)).value_or(0);
}

JobLogMenuState CJobLogView::menu_state(int item) const {
    const int32_t id = item_job_id(item);
    bool known = false;
    if (id > 0 && log_ != nullptr) {
        // get_job hands over a Job that the caller must delete, hence the unique_ptr. A job in
        // state none counts as unknown.
        const std::unique_ptr<Job> job(log_->get_job(id));
        known = job != nullptr && job->get_state() != job_state::none;
    }
    return job_log_menu_state(known, item_data(item), get_roles().get_current_role());
}

void CJobLogView::ShowContextMenu(int item, const QPoint& global) {
    // While the menu is up, menu_item_ overrides the selection in on_update_command and
    // on_command, so both use the row the menu was opened for. Putting back -1 makes later
    // commands follow the selection again.
    menu_item_ = item;
    const ui::MenuTemplate menu = {
        ui::command(job_log_command::view_parameters, L"&View Job Parameters ..."),
        ui::separator(),
        ui::command(job_log_command::fast_reprint, L"&Fast Reprint ..."),
        ui::command(job_log_command::reprocess, L"&Reprocess and Reprint ..."),
        ui::separator(),
        ui::command(job_log_command::export_job, L"&Export Job ..."),
    };
    ui::track_popup_menu(menu, router_, global.x(), global.y());
    menu_item_ = -1;
}

void CJobLogView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex hit = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (hit.isValid()) {
        ShowContextMenu(hit.row(), event->globalPos());
        return;
    }
    // Below the rows: the menu of the selected row, at that row.
    const int item = selection_mark();
    if (item < 0)
        return;
    const ui::Rect r = item_rect(item, ui::ItemPart::bounds);
    ShowContextMenu(item, viewport()->mapToGlobal(QPoint(r.left, r.top)));
}

void CJobLogView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F5:
        on_command(job_log_command::reload);
        return;
    case Qt::Key_Space:
        on_command(job_log_command::context_menu);
        return;
    // Delete is swallowed here, so it does not reach the base list's key handling.
    case Qt::Key_Delete:
        return;
    default:
        ui::ListControl::keyPressEvent(event);
    }
}

bool CJobLogView::has_command(uint32_t id) const {
    // The range test relies on the ids from view_parameters to reload belonging to this view
    // without a gap; context_menu is tested apart.
    return (id >= job_log_command::view_parameters && id <= job_log_command::reload) ||
           id == job_log_command::context_menu;
}

bool CJobLogView::on_update_command(ui::CommandUi& ui) {
    const int item = menu_item_ >= 0 ? menu_item_ : selection_mark();
    const JobLogMenuState state = menu_state(item);
    switch (ui.id()) {
    case job_log_command::view_parameters:
        ui.enable(state.view_parameters);
        return true;
    case job_log_command::fast_reprint:
        ui.enable(state.fast_reprint);
        return true;
    case job_log_command::reprocess:
        ui.enable(state.reprocess);
        return true;
    case job_log_command::export_job:
        ui.enable(state.export_job);
        return true;
    default:
        return false;
    }
}

void CJobLogView::on_command(uint32_t id) {
    // Reload comes first because it needs neither a row nor a log: with a null log_, ReloadAll
    // just empties the list.
    if (id == job_log_command::reload) {
        ReloadAll();
        return;
    }
    const int item = menu_item_ >= 0 ? menu_item_ : selection_mark();
    if (id == job_log_command::context_menu) {
        if (item >= 0) {
            const ui::Rect r = item_rect(item, ui::ItemPart::bounds);
            ShowContextMenu(item, viewport()->mapToGlobal(QPoint(r.left, r.top)));
        }
        return;
    }
    if (log_ == nullptr || item < 0)
        return;
    const int32_t job_id = item_job_id(item);
    switch (id) {
    case job_log_command::view_parameters:
        view_job_parameters(item);
        break;
    case job_log_command::fast_reprint:
        fast_reprint(*log_, job_id, ui_);
        break;
    case job_log_command::reprocess:
        reprocess_and_reprint(*log_, job_id, ui_);
        break;
    case job_log_command::export_job:
        export_logged_job(*log_, job_id, ui_);
        break;
    default:
        break; // Delete does nothing
    }
}

void CJobLogView::view_job_parameters(int item) {
    const int32_t id = item_job_id(item);
    if (id <= 0 || log_ == nullptr)
        return;
    const std::unique_ptr<Job> job(log_->get_job(id));
    if (job != nullptr && job->get_state() != job_state::none && ui_.run_job_dialog)
        ui_.run_job_dialog(*job, {false, false});
}

void CJobLogView::startDrag(Qt::DropActions) {
    const int item = selection_mark();
    if (log_ == nullptr || item < 0 ||
        job_drop_action(*log_, item_job_id(item)) == JobDropAction::none)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(ui::make_job_drag_data());
    // exec runs until the drag ends and returns the action the target accepted. A cancelled drag
    // returns IgnoreAction, so no command is run.
    if (drag->exec(Qt::CopyAction) == Qt::CopyAction)
        run_drop_command(item);
}

void CJobLogView::run_drop_command(int item) {
    const int32_t id = item_job_id(item);
    // The action is worked out again after the drop, not passed on from startDrag. log_ must not
    // be null here; startDrag has checked it.
    if (job_drop_action(*log_, id) == JobDropAction::reprocess)
        reprocess_and_reprint(*log_, id, ui_);
    else
        fast_reprint(*log_, id, ui_);
}

// ---- job log frame

CJobLogFrame::CJobLogFrame(CHalvion6Doc& document, CJobLogView::Dialogs dialogs)
    : LogFrame(
          document,
          {DocumentWindow::job_log, L"JobLog", L"Job Log", ui::Rect::from_size(0, 269, 1024, 235)},
          new CJobLogView(server_job_log(), std::move(dialogs))) {
    arm_timer(refresh_timer, refresh_period_ms);
}

void CJobLogFrame::on_timer(uint32_t id) {
    if (id != refresh_timer)
        return;
    // OnDocumentHint does not re-read the flags of rows already shown, so this timer has to do it.
    view().RefreshFlags();
    arm_timer(refresh_timer, refresh_period_ms);
}

// ---- system log

std::array<int32_t, system_log_column_count>
choose_system_log_column_widths(const std::array<int32_t, system_log_column_count>& stored) {
    constexpr std::array<int32_t, system_log_column_count> defaults = {140, 850};
    std::array<int32_t, system_log_column_count> widths{};
    // A negative stored width takes the default and any other is kept: {-1, 300} becomes {140,
    // 300}, and a stored 0 stays 0.
    for (int i = 0; i < system_log_column_count; ++i)
        widths[i] = stored[i] < 0 ? defaults[i] : stored[i];
    return widths;
}

namespace {

constexpr const wchar_t* system_log_width_names[system_log_column_count] = {L"SystemLogColumn00",
                                                                            L"SystemLogColumn01"};
constexpr uint32_t system_log_titles[system_log_column_count] = {617, 618};

} // namespace

CSystemLogView::CSystemLogView(QWidget* parent) : LogListView(parent) {
    set_show_selection_always(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CSystemLogView::CreateColumns() {
    std::array<int32_t, system_log_column_count> stored{};
    for (int i = 0; i < system_log_column_count; ++i)
        stored[i] = ui::get_profile_int(ui::settings_section, system_log_width_names[i], -1);
    const auto widths = choose_system_log_column_widths(stored);
    for (int i = 0; i < system_log_column_count; ++i)
        insert_column(i, get_text(system_log_titles[i]), ui::ColumnAlign::left, widths[i]);
    update();
    ReloadAll();
    // Set after the load, so an AppendNew that arrives before the columns exist returns without
    // inserting; ReloadAll picks those lines up.
    columns_ready_ = true;
}

void CSystemLogView::ReloadAll() {
    set_redraw(false);
    delete_all_items();
    load_repaints_ = 0;
    int32_t count = 0;
    // The log is entered once for the count and again for each line in AppendLine. Lines added
    // after the count are left for a later AppendNew, and count stays 0 if the callback is not
    // run.
    use_system_log([&](SystemLog& log) { count = log.line_count(); });
    for (int32_t i = 0; i < count; ++i) {
        AppendLine(i);
        if (i % repaint_every == 0) {
            set_redraw(true);
            ++load_repaints_;
            set_redraw(false);
        }
    }
    set_redraw(true);
}

void CSystemLogView::AppendNew() {
    if (!columns_ready_)
        return;
    int32_t count = 0;
    use_system_log([&](SystemLog& log) { count = log.line_count(); });
    for (int32_t i = item_count(); i < count; ++i)
        AppendLine(i);
}

void CSystemLogView::AppendLine(int index) {
    std::wstring time, message;
    // Fetch before inserting, so that a failed read leaves no blank row behind.
    if (!use_system_log([&](SystemLog& log) { log.get_entry(index, time, message); }))
        return;
    const int item = insert_item(index, L"");
    set_item_text(item, 0, time);
    set_item_text(item, 1, message);
}

void CSystemLogView::OnDestroy() {
    if (column_count() != system_log_column_count)
        return;
    for (int i = 0; i < system_log_column_count; ++i)
        ui::write_profile_int(ui::settings_section, system_log_width_names[i], column_width(i));
}

CSystemLogFrame::CSystemLogFrame(CHalvion6Doc& document)
    : LogFrame(document,
               {DocumentWindow::system_log, L"SystemLog", L"System Log",
                ui::Rect::from_size(0, 504, 1024, 235)},
               new CSystemLogView) {}

// ---- what both frames share

LogFrame::LogFrame(CHalvion6Doc& document, const Kind& kind, LogListView* view)
    : document_(document), kind_(kind), list_(view) {
    setWindowTitle(QString::fromWCharArray(kind.title));
    // Qt deletes the frame after an accepted close, which brings the destructor and, if it has not
    // run yet, going.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(list_);
    set_min_client_size(min_client_width, min_client_height);
    move_to(ui::read_window_placement(kind.placement_prefix, kind.default_place, true));
    document_.SetWindow(kind.window, this);
    // Posted rather than called, so the columns and rows are made from the message loop, after the
    // derived frame's constructor has finished.
    platform::post_ui_message(handle(), ui::wm_deferred_start, 0, 0);
}

LogFrame::~LogFrame() {
    if (!gone_)
        going();
}

void LogFrame::arm_timer(uint32_t id, uint32_t milliseconds) {
    // Just one id is remembered for going to stop, so a frame can run one timer this way.
    timer_ = id;
    timers().set_timer(id, milliseconds);
}

void LogFrame::going() {
    // Runs once, from DestroyWindow or the destructor, with gone_ as the guard. The list must
    // still exist, since OnDestroy reads its column widths; in the destructor it does, because
    // child widgets are deleted after that body. Registering null keeps the document from pointing
    // at a dead frame.
    if (timer_ != 0)
        timers().kill_timer(timer_);
    save_placement(kind_.placement_prefix);
    list_->OnDestroy();
    gone_ = true;
    document_.SetWindow(kind_.window, nullptr);
}

void LogFrame::OnDocumentHint(int hint) {
    // After log_cleared the item count is 0, so the next log_lines_added starts again from row 0.
    // The last test relies on the numeric order of the hints: other values above job_stats, except
    // printers_changed, only repaint.
    if (hint == doc_hint::log_lines_added)
        list_->AppendNew();
    else if (hint == doc_hint::log_cleared)
        list_->delete_all_items();
    else if (hint > doc_hint::job_stats && hint != doc_hint::printers_changed)
        update();
}

void LogFrame::DestroyWindow() {
    if (!gone_)
        going();
    close();
}

bool LogFrame::on_close() {
    save_placement(kind_.placement_prefix);
    return true;
}

void LogFrame::on_posted(uint32_t message_id, uintptr_t, intptr_t) {
    // The column check lets a repeated start message pass without effect; otherwise the columns
    // would be inserted twice.
    if (message_id == ui::wm_deferred_start && list_->column_count() == 0)
        list_->CreateColumns();
}
