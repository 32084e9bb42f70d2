/*
 * Shows the job queue as a list and drives the server's start and end from the window's event
 * loop. OnInitialUpdate posts a message that leads to OnStartup, which runs the stages in a fixed
 * order: columns, core, rows, printer types, menus, then timers and the windows left open last
 * time. Afterwards document hints arrive in on_update, list selections go back to the document
 * through take_selection, and timer ticks post requests to the Scheduler. OnDestroy ends all this
 * once, whether the application or the destructor calls it. The destination handed to the core
 * marks that a core start was tried.
 */
#include "Win/views/CHalvion6View.h"

#include "Win/forms/JobRow.h"
#include "Win/layer/ItemState.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/Profile.h"
#include "Win/layer/WindowMessages.h"
#include "Win/layer/WindowPort.h"
#include "Win/platform/WinMessageQueueDest.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/FirstStart.h"
#include "Win/views/PluginMessages.h"
#include "Win/views/QueueColumns.h"
#include "Win/views/QueueCommandIds.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/CoreStartUp.h"
#include "core/DisplayMessage.h"
#include "core/PrinterListAccess.h"
#include "core/SchedulerLink.h"
#include "foundation/HvObject.h"
#include "foundation/SchedulerMessages.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"
#include "platform/Unicode.h"

#include <QApplication>
#include <QMetaObject>
#include <QPalette>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <thread>

namespace {

// Writing the line must not keep the box from showing.
void log_error_quietly(const std::wstring& text) {
    try {
        log_error_line(text);
    } catch (...) {
    }
}

} // namespace

CHalvion6View::Core CHalvion6View::server_core() {
    // The core's start and end are passed in as a pair of functions, so a view can be made with
    // others in their place.
    return {core_start_up, core_shut_down};
}

CHalvion6View::CHalvion6View(CHalvion6Doc& document, Core core, QWidget* parent)
    : QWidget(parent), document_(document), core_(std::move(core)), list_(new CMyListControl(this)),
      port_(new ui::WindowPort(this)), timers_([this](uint32_t id) { OnTimer(id); }),
      message_view_(std::make_unique<PluginMessageView>(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->set_show_selection_always(true);
    list_->SetFullRowHighlight();
    // Colours are asked for by row number, so the error state is read from the document at that
    // moment. A row the document does not have gets the normal text colour.
    list_->set_row_colours([this](int item) {
        const JobRow* row = document_.GetRow(item);
        const QPalette& palette = list_->palette();
        return ui::RowColours{row != nullptr && row->error ? QColor(255, 0, 0)
                                                           : palette.color(QPalette::Text),
                              palette.color(QPalette::Base)};
    });
    list_->set_selection_changed([this] { take_selection(); });
    list_->installEventFilter(this);
    list_->set_double_clicked([this](int item) {
        // Selects the job first, so that the command acts on the row that was double-clicked.
        document_.SetSelectedJob(item);
        on_command(queue_cmd::edit_parameters);
    });
    port_->set_message_handler(
        [this](std::unique_ptr<Message> message) { OnWinMessageQueue(std::move(message)); });
    // Only the deferred start is handled here; other posted ids are ignored.
    port_->set_post_handler([this](uint32_t id, uintptr_t, intptr_t) {
        if (id == ui::wm_deferred_start)
            OnStartup();
    });
    close_main_window_ = [this] {
        QWidget* top = window();
        // Queued, so the window closes after the running start-up code has returned, not in the
        // middle of it.
        QMetaObject::invokeMethod(
            top, [top] { top->close(); }, Qt::QueuedConnection);
    };
    // Comes last, so hints can arrive only once the list and its handlers are in place.
    document_.add_view(this);
}

CHalvion6View::~CHalvion6View() {
    // Must run before the members go: it still reads the list's columns and stops the timers.
    OnDestroy();
    document_.remove_view(this);
}

void CHalvion6View::OnInitialUpdate() {
    // Posting lets the window appear before the slower start of the core.
    port_->post(ui::wm_deferred_start, 0, 0);
}

void CHalvion6View::warn(const std::wstring& text) {
    // Logs before the box, which waits for an answer, so the line is there even while nobody has
    // closed it.
    log_error_quietly(text);
    ui::message_box(this, text, app_text::application_name,
                    {ui::Buttons::ok, ui::Icon::warning, 0});
}

void CHalvion6View::unexpected_failure(int line) {
    warn(format_text2(594, L"Halvion6View", std::to_wstring(line)));
}

void CHalvion6View::request_close() {
    if (close_main_window_)
        close_main_window_();
}

namespace {

// How a start-up stage ended, and the failure's own text.
struct StageOutcome {
    enum Kind { done, sys_error, osl_failure, std_failure, unknown } kind = done;
    std::wstring text;
};

// Turns whatever a stage throws into a value, so that each stage can decide for itself whether a
// failure is fatal and which text to show. No exception from the work gets past this function.
StageOutcome run_stage(const std::function<void()>& work) {
    try {
        work();
        // Handlers are tried from the top, so a system error keeps its own kind by standing ahead
        // of osl_exception.
        return {};
    } catch (const osl_sys_error& e) {
        return {StageOutcome::sys_error, e.what()};
    } catch (const osl_exception& e) {
        return {StageOutcome::osl_failure, e.what()};
    } catch (const std::exception& e) {
        return {StageOutcome::std_failure, platform::from_utf8(e.what())};
    } catch (...) {
        return {StageOutcome::unknown, {}};
    }
}

} // namespace

bool CHalvion6View::start_columns() {
    const StageOutcome outcome = run_stage([this] {
        std::array<int32_t, queue_column_count> stored{};
        // A width that was never stored reads as the column's default.
        for (int i = 0; i < queue_column_count; ++i)
            stored[i] = ui::get_profile_int(ui::settings_section, queue_column_entry(i),
                                            queue_columns[i].default_width);
        const QueueColumnWidths chosen = choose_queue_column_widths(stored);
        // Restored defaults are written back at once, so that the next start does not read the
        // rejected widths again.
        if (chosen.defaults_restored)
            for (int i = 0; i < queue_column_count; ++i)
                ui::write_profile_int(ui::settings_section, queue_column_entry(i),
                                      chosen.widths[i]);
        for (int i = 0; i < queue_column_count; ++i)
            list_->insert_column(i, get_text(queue_columns[i].heading_text), queue_columns[i].align,
                                 chosen.widths[i]);
        update();
    });
    if (outcome.kind == StageOutcome::done)
        return true;
    // Only a standard exception shows its own text here; an osl_exception gets the general message
    // with the line number, unlike in the later stages.
    if (outcome.kind == StageOutcome::std_failure)
        warn(app_text::initialization_failed + outcome.text);
    else
        unexpected_failure(__LINE__);
    request_close();
    return false;
}

bool CHalvion6View::start_core() {
    // A destination from an earlier attempt counts as started, so the core is not started twice.
    if (ui_destination_)
        return true;
    const StageOutcome outcome = run_stage([this] {
        auto* destination = new HvObject<WinMessageQueueDest>();
        // The target is set before the core gets the destination, so a message sent during
        // start-up already has a window to go to.
        destination->set_target(port_->handle(), ui::wm_server_message);
        // Kept before start_up is called: if that throws, OnDestroy still sees the destination and
        // shuts the core down.
        ui_destination_ = InterfacePtr<IMessageDest>(destination, false);
        // Recorded ahead of the core's start, so that code running within it can already find the
        // user interface.
        record_user_interface(ui_destination_, std::this_thread::get_id(), message_view_.get());
        core_.start_up(ui_destination_);
        // The document begins with its switches at 1; here they take the states the core really
        // came up with. The setters write the same state back to the core and send their hints.
        if (IPrinterListAccess* printers = get_printer_list_access(true))
            document_.SetPrinting(printers->get_printing_enabled() ? 1 : 0);
        if (InputList* inputs = get_the_input_list())
            document_.SetSpooling(inputs->is_running() ? 1 : 0);
        else
            log_missing_list(L"Input List");
        document_.SetRipping(get_ripping_switch() ? 1 : 0);
        document_.UpdateAllWindows(doc_hint::core_started);
    });
    // System errors carry their own opening words, and osl and standard failures share the default
    // case. The window is not closed here; OnStartup does that on false.
    switch (outcome.kind) {
    case StageOutcome::done:
        return true;
    case StageOutcome::sys_error:
        warn(app_text::system_error_during_initialization + outcome.text);
        break;
    case StageOutcome::unknown:
        unexpected_failure(__LINE__);
        break;
    default:
        warn(app_text::initialization_failed + outcome.text);
        break;
    }
    return false;
}

bool CHalvion6View::start_printer_types() {
    const StageOutcome outcome = run_stage([this] {
        // Emptied first, so a second run would not list the names twice.
        printer_type_names_.clear();
        list_printer_type_names(printer_type_names_);
    });
    // Three endings: done goes on, an unknown failure warns and goes on with whatever names were
    // collected, and a failure with a text closes the window.
    if (outcome.kind == StageOutcome::done)
        return true;
    if (outcome.kind == StageOutcome::unknown) {
        // Not fatal: the menus come next.
        unexpected_failure(__LINE__);
        return true;
    }
    warn(app_text::initialization_failed + outcome.text);
    request_close();
    return false;
}

bool CHalvion6View::start_menus() {
    const StageOutcome outcome = run_stage([this] {
        // Fetched before the menus are fixed, in the same stage, so a failure here leaves the
        // menus untouched.
        input_method_type_names_ = get_input_method_type_names();
        FixFileMenu();
        FixPrinterMenu();
        FixInputMenu();
    });
    if (outcome.kind == StageOutcome::done)
        return true;
    // An unknown failure ends the start-up without a word and without timers.
    if (outcome.kind != StageOutcome::unknown) {
        warn(app_text::initialization_failed + outcome.text);
        request_close();
    }
    return false;
}

// Told in the system log rather than a box: the set-up serves a run without
// a display too, where nobody could answer one.
void CHalvion6View::set_up_new_program_folder() {
    // The first printer type is used for the set-up below, so an empty list has to leave here.
    if (printer_type_names_.empty()) {
        log_error_line(L"The new program folder was not set up: this build has no printer type.");
        return;
    }
    try {
        // A failure is logged and not passed on, so the start-up continues with as much as was
        // made.
        set_up_first_start(printer_type_names_.front());
    } catch (const osl_exception& e) {
        log_error_line(L"The new program folder was not set up whole: " + std::wstring(e.what()));
    } catch (const std::exception& e) {
        log_error_line(L"The new program folder was not set up whole: " +
                       platform::from_utf8(e.what()));
    }
    // start_menus ran before the set-up, so these two menus are made again.
    FixInputMenu();
    FixPrinterMenu();
    document_.SetSpooling(1);
    log_info_line(
        L"A new program folder: a press and a hot folder were set up, and spooling is on.");
}

void CHalvion6View::reopen_windows() {
    // The status and log windows that were open at the last exit open again;
    // then the queue window comes to the front.
    for (const DocumentWindow kind : {DocumentWindow::rip_status, DocumentWindow::printer_status,
                                      DocumentWindow::job_log, DocumentWindow::system_log})
        if (CHalvion6Doc::WasOpenAtLastClose(kind))
            dialogs_.open_window(document_, kind, this);
    // Comes after the other windows, each of which may have taken the front when it opened.
    QWidget* top = window();
    top->showNormal();
    top->raise();
    top->activateWindow();
    update();
}

void CHalvion6View::OnStartup() {
    // A repeated start message must not insert the columns a second time.
    if (is_started())
        return;
    if (!start_columns())
        return;
    if (!start_core()) {
        request_close();
        return;
    }
    // Needs the core, which brings the Job List; the rows therefore show before printer types and
    // menus are ready.
    document_.RebuildRows();
    if (!start_printer_types())
        return;
    if (!start_menus())
        return;
    // Both are needed: the caller's wish and a core that found no stored lists, so existing
    // settings are not set up over.
    if (set_up_when_new_ && core_found_no_lists())
        set_up_new_program_folder();
    for (const std::wstring& line : where_files_go())
        log_info_line(line);
    // Started only when every stage has succeeded. OnTimer kills the timer that fired, so each of
    // these calls gives one tick.
    timers_.set_timer(tickle_timer, first_tickle_ms);
    timers_.set_timer(job_stats_timer, first_job_stats_ms);
    reopen_windows();
}

void CHalvion6View::OnTimer(uint32_t id) {
    // A tick that arrives while another is being handled is logged and dropped. It returns before
    // the kill, so its timer stays set and can fire again.
    if (timer_busy_) {
        log_error_line(L"CHalvion6View::OnTimer called re-entrantly.");
        return;
    }
    timers_.kill_timer(id);
    timer_busy_ = true;
    // A late tick during shut-down, or one without a core, does no more than stop its timer.
    if (!shutting_down_ && ui_destination_) {
        if (id == tickle_timer) {
            if (!post_to_scheduler(new TickleMessage(ui_destination_)))
                log_missing_list(L"Scheduler");
            // The input methods start with the first tickle, not in OnStartup, so the windows are
            // up by then. The flag is set before the attempt, so a missing list is not tried
            // again.
            if (!input_list_started_) {
                input_list_started_ = true;
                if (InputList* inputs = get_the_input_list())
                    inputs->start_all();
                else
                    log_missing_list(L"Input List");
            }
        } else if (id == job_stats_timer) {
            if (!post_to_scheduler(new GetSchedulerJobStatsMessage(ui_destination_)))
                log_missing_list(L"Scheduler");
        }
    }
    timer_busy_ = false;
}

void CHalvion6View::OnDestroy() {
    // The application calls this before it deletes the frame, and the destructor calls it again;
    // the second call must not shut the core down twice.
    if (shutting_down_)
        return;
    // The columns are all there only if start_columns got through; otherwise the stored widths are
    // left alone.
    if (list_->column_count() == queue_column_count)
        for (int i = 0; i < queue_column_count; ++i)
            ui::write_profile_int(ui::settings_section, queue_column_entry(i),
                                  list_->column_width(i));
    shutting_down_ = true;
    for (uint32_t id : {tickle_timer, job_stats_timer})
        timers_.kill_timer(id);
    // Forgotten before the core stops, so that core code running during the shut-down no longer
    // turns to this window.
    forget_user_interface();
    // A start that failed half way has its destination set too, so its core is shut down as well.
    if (ui_destination_ && core_.shut_down)
        core_.shut_down();
}

void CHalvion6View::show_row(int index) {
    const JobRow* row = document_.GetRow(index);
    // The list row must already exist; this fills its cells and does not insert it.
    if (row == nullptr)
        return;
    const auto texts = queue_row_texts(*row);
    for (int column = 0; column < queue_column_count; ++column)
        list_->set_item_text(index, column, texts[column]);
    // Ties the list row to its job by id, since the row number changes with the queue's order.
    list_->set_item_data(index, row->job_id);
}

void CHalvion6View::RebuildList() {
    const int top = list_->top_index();
    // The first and last visible rows are noted before the list is emptied. With row 40 on top and
    // 10 rows a page, rows 40 to 49 are brought back into view.
    const int bottom = top + list_->count_per_page() - 1;
    const auto show = [&] {
        list_->ensure_visible(top);
        list_->ensure_visible(bottom);
        list_->set_redraw(true);
        list_->update();
    };
    // Drawing is off while rows go in, so the list does not repaint for each one.
    list_->set_redraw(false);
    list_->delete_all_items();
    for (int i = 0; i < document_.GetRowCount(); ++i) {
        list_->insert_item(i, L"");
        show_row(i);
        // The list fills visibly in steps of 20 rows.
        if (i % 20 == 0) {
            show();
            list_->set_redraw(false);
        }
    }
    show();
}

void CHalvion6View::take_selection() {
    const std::vector<int> selected = list_->selected_items();
    const int focused = list_->selection_mark();
    // An empty selection, as when the list is emptied for a rebuild, leaves the document's
    // selected job unchanged.
    if (selected.empty() || focused < 0)
        return;
    const uint32_t both = ui::item_state::focused | ui::item_state::selected;
    // The row must be both focused and selected; while a change is half done, only one of the two
    // may be set, and that is not taken over.
    if (list_->item_state(focused, both) != both)
        return;
    document_.SetSelectedJob(focused);
    update();
}

void CHalvion6View::on_update(ui::IView*, int hint) {
    switch (hint) {
    case doc_hint::selection: {
        int index = -1;
        // The selected job may have no row, and then the list keeps its marks.
        if (document_.GetSelectedRow(&index) != nullptr)
            list_->set_item_state(index, ui::item_state::selected | ui::item_state::focused,
                                  ui::item_state::selected | ui::item_state::focused);
        update();
        break;
    }
    case doc_hint::rows_rebuilt:
        RebuildList();
        break;
    case doc_hint::row_changed: {
        int index = -1;
        // The document may have more rows than the list at this moment, so the index is checked
        // against the list before the cells are written.
        if (document_.GetChangedRow(&index) != nullptr && index < list_->item_count())
            show_row(index);
        update();
        break;
    }
    case 4:
    case doc_hint::ripping_or_printing:
    case doc_hint::spooling:
    case doc_hint::attended:
    case doc_hint::tickle_answered:
    case doc_hint::job_stats:
    case doc_hint::printers_changed:
        // These hints change nothing that the queue list shows, so it is not repainted.
        break;
    default:
        // A hint not named above repaints the visible rows without refilling them.
        list_->viewport()->update();
        break;
    }
}
