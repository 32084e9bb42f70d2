// The queue view's commands: their handlers, their update handlers, the
// run-time Input and Printer menus, the context menu and dropped files.

#include "Win/views/CHalvion6View.h"

#include "Win/layer/FileFilter.h"
#include "Win/layer/JobClipboard.h"
#include "Win/layer/MessageBox.h"
#include "Win/views/AppStrings.h"
#include "Win/views/CHalvion6Doc.h"
#include "Win/views/CommandRights.h"
#include "Win/views/QueueCommandIds.h"
#include "Win/views/QueueCommandState.h"
#include "Win/views/QueueMenus.h"
#include "Win/views/QueueStrings.h"
#include "Win/views/StandInDialogs.h"
#include "Win/views/StatusWindows.h"
#include "core/CRoles.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/SystemLog.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethodType.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "jobs/NamedJobSet.h"
#include "platform/Unicode.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"
#include "printers/PrinterTypes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <ctime>
#include <exception>

namespace {

int defined_printers = 0;

int32_t current_role() {
    return get_roles().get_current_role();
}

// The check-mark pictures of the run-time items: a folder, a spooler's
// tray and a printer, each green when on and grey when off.
QIcon menu_picture(int bitmap) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const bool on = bitmap == menu_bitmap::hot_folder_on || bitmap == menu_bitmap::spooler_on ||
                    bitmap == menu_bitmap::printer_on;
    painter.setPen(Qt::black);
    painter.setBrush(on ? QColor(0, 160, 0) : QColor(192, 192, 192));
    if (bitmap == menu_bitmap::hot_folder_on || bitmap == menu_bitmap::hot_folder_off) {
        painter.drawRect(1, 5, 13, 9);
        painter.drawRect(1, 3, 5, 2);
    } else if (bitmap == menu_bitmap::spooler_on || bitmap == menu_bitmap::spooler_off) {
        painter.drawRect(2, 2, 11, 11);
        painter.drawLine(4, 6, 11, 6);
        painter.drawLine(4, 9, 11, 9);
    } else {
        painter.drawRect(1, 6, 13, 6);
        painter.drawRect(4, 2, 7, 4);
    }
    return QIcon(pixmap);
}

void fill_popup(ui::Menu popup, const std::vector<RuntimeMenuItem>& items) {
    for (int i = 0; i < 100 && popup.item_count() > 0; ++i)
        popup.delete_at(0);
    for (const RuntimeMenuItem& item : items) {
        if (item.separator) {
            popup.append_separator(item.id);
            continue;
        }
        popup.append_item(item.id, item.text);
        popup.check_item(item.id, item.checked);
        if (item.checked_bitmap != 0)
            popup.set_check_icons(item.id, menu_picture(item.unchecked_bitmap),
                                  menu_picture(item.checked_bitmap));
    }
}

JobLog* the_job_log() {
    return dynamic_cast<JobLog*>(get_job_log());
}

const wchar_t* dialog_name(uint32_t id) {
    switch (id) {
    case queue_cmd::preferences:
        return L"Preferences";
    case queue_cmd::named_job_sets:
        return L"Named Job Sets";
    case queue_cmd::colour_target:
        return L"Color Target Adjustment";
    case queue_cmd::grey_target:
        return L"Grayscale Target Adjustment";
    case queue_cmd::separations:
        return L"Separation Management";
    case queue_cmd::download_cid_font:
        return L"Download CID Font";
    case queue_cmd::repurpose_job:
        return L"Repurpose Job";
    default:
        return L"Import Job Archive";
    }
}

} // namespace

int get_defined_printer_count() {
    return defined_printers;
}
void set_defined_printer_count(int count) {
    defined_printers = count;
}

CHalvion6View::Dialogs CHalvion6View::default_dialogs(CJobLogView::Dialogs job_log) {
    Dialogs dialogs;
    dialogs.choose_file_to_print = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(
                   owner, QString::fromWCharArray(queue_text::select_file_to_print), {},
                   file_dialog_filter(queue_text::filter_all_files))
            .toStdWString();
    };
    dialogs.choose_export_path = [](QWidget* owner, const std::wstring& proposed,
                                    const std::wstring& filter) {
        return QFileDialog::getSaveFileName(owner, {}, QString::fromStdWString(proposed),
                                            file_dialog_filter(filter))
            .toStdWString();
    };
    dialogs.open_window = [job_log = std::move(job_log)](CHalvion6Doc& document,
                                                         DocumentWindow kind, QWidget*) {
        switch (kind) {
        case DocumentWindow::rip_status:
            open_rip_status_window(document);
            break;
        case DocumentWindow::printer_status:
            open_printer_status_window(document);
            break;
        case DocumentWindow::job_log:
            open_job_log_window(document, job_log);
            break;
        case DocumentWindow::system_log:
            open_system_log_window(document);
            break;
        }
    };
    dialogs.not_built = show_dialog_not_built;
    return dialogs;
}

// What the update handlers read of the list and the document.
struct CHalvion6View::Selection {
    QueueSelection state;
    int index = -1;
};

std::vector<int32_t> CHalvion6View::selected_job_ids() const {
    std::vector<int32_t> ids;
    for (int item : list_->selected_items())
        ids.push_back(static_cast<int32_t>(list_->item_data(item)));
    return ids;
}

CHalvion6View::Selection CHalvion6View::current_selection() const {
    Selection selection;
    const std::vector<int> items = list_->selected_items();
    selection.state.selected_count = static_cast<int>(items.size());
    selection.state.row = document_.GetSelectedRow(&selection.index);
    JobList* jobs = get_the_job_list();
    selection.state.job_list = jobs != nullptr;
    for (int item : items)
        if (const JobRow* row = document_.FindRow(static_cast<int32_t>(list_->item_data(item)));
            row && row->active)
            selection.state.any_selected_active = true;
    if (selection.state.row != nullptr && jobs != nullptr)
        if (std::unique_ptr<Job> job{jobs->get(selection.state.row->job_id)})
            selection.state.alignment_job = job->alignment_set;
    return selection;
}

bool CHalvion6View::run_job_sheet(Job& job, bool is_new, bool editable) {
    if (dialogs_.job_sheet)
        return dialogs_.job_sheet(this, job, is_new, editable);
    dialogs_.not_built(this, L"Job Parameters");
    return false;
}

void CHalvion6View::run_guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const osl_exception& e) {
        warn(queue_text::exception_detected + std::wstring(e.what()));
    } catch (const std::exception& e) {
        warn(queue_text::exception_detected + platform::from_utf8(e.what()));
    } catch (...) {
        unexpected_failure(__LINE__);
    }
}

bool CHalvion6View::has_command(uint32_t id) const {
    using namespace queue_cmd;
    if (input_items.contains(id) || printer_items.contains(id))
        return true;
    switch (id) {
    case print_file:
    case import_archive:
    case download_cid_font:
    case preferences:
    case named_job_sets:
    case colour_target:
    case grey_target:
    case separations:
    case clear_job_log:
    case clear_system_log:
    case export_job_log:
    case export_system_log:
    case print_summary:
    case print_next:
    case delete_jobs:
    case hold:
    case edit_parameters:
    case spooling:
    case ripping:
    case printing:
    case rip_status:
    case printer_status:
    case job_log:
    case system_log:
    case repurpose_job:
    case attended:
        return true;
    default:
        return false;
    }
}

void CHalvion6View::on_command(uint32_t id) {
    using namespace queue_cmd;
    if (input_items.contains(id)) {
        run_guarded([&] { OnInputMenuItem(id); });
        return;
    }
    if (printer_items.contains(id)) {
        run_guarded([&] { OnPrinterMenuItem(id); });
        return;
    }
    switch (id) {
    case print_file:
        run_print_file();
        break;
    case import_archive:
        run_import_archive();
        break;
    case preferences:
        OnPreferences(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        break;
    case download_cid_font:
        if (dialogs_.download_cid_font)
            run_guarded([&] { dialogs_.download_cid_font(this); });
        else
            dialogs_.not_built(this, dialog_name(id));
        break;
    case named_job_sets:
        if (dialogs_.named_job_sets)
            run_guarded([&] { dialogs_.named_job_sets(this); });
        else
            dialogs_.not_built(this, dialog_name(id));
        break;
    case colour_target:
    case grey_target:
        if (dialogs_.target_adjustment)
            run_guarded([&] { dialogs_.target_adjustment(this, id == colour_target); });
        else
            dialogs_.not_built(this, dialog_name(id));
        break;
    case print_summary: {
        const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
        run_guarded([&] {
            OnPrintSummaryInfo(keys.testFlag(Qt::ControlModifier),
                               keys.testFlag(Qt::ShiftModifier));
        });
        break;
    }
    case separations:
        if (dialogs_.separations)
            run_guarded([&] { dialogs_.separations(this); });
        else
            dialogs_.not_built(this, dialog_name(id));
        break;
    case repurpose_job:
        dialogs_.not_built(this, dialog_name(id));
        break;
    case clear_job_log:
        clear_log(true);
        break;
    case clear_system_log:
        clear_log(false);
        break;
    case export_job_log:
        export_log(true);
        break;
    case export_system_log:
        export_log(false);
        break;
    case print_next:
        run_print_next();
        break;
    case delete_jobs:
        delete_selected();
        break;
    case hold:
        hold_selected();
        break;
    case edit_parameters:
        run_edit_parameters();
        break;
    case spooling:
        document_.SetSpooling(document_.GetSpooling() != 0 ? 0 : 1);
        break;
    case ripping:
        document_.SetRipping(document_.GetRipping() != 0 ? 0 : 1);
        break;
    case printing:
        document_.SetPrinting(document_.GetPrinting() != 0 ? 0 : 1);
        break;
    case attended:
        document_.SetAttendedMode(document_.GetAttendedMode() != 0 ? 0 : 1);
        break;
    case rip_status:
        show_window(DocumentWindow::rip_status);
        break;
    case printer_status:
        show_window(DocumentWindow::printer_status);
        break;
    case job_log:
        show_window(DocumentWindow::job_log);
        break;
    case system_log:
        show_window(DocumentWindow::system_log);
        break;
    default:
        break;
    }
}

bool CHalvion6View::on_update_command(ui::CommandUi& ui) {
    using namespace queue_cmd;
    const uint32_t id = ui.id();
    const int32_t role = current_role();
    if (input_items.contains(id)) {
        const RuntimeMenuPick pick =
            pick_runtime_item(input_items, id, static_cast<int>(input_method_type_names_.size()));
        ui.enable(has_permission(pick.kind == RuntimeMenuPick::type_item ? 24 : 25, role));
        return true;
    }
    if (printer_items.contains(id)) {
        const RuntimeMenuPick pick =
            pick_runtime_item(printer_items, id, static_cast<int>(printer_type_names_.size()));
        if (pick.kind == RuntimeMenuPick::type_item)
            ui.enable(has_permission(26, role) && defined_printers == 0);
        else
            ui.enable(has_permission(27, role));
        return true;
    }
    const bool switch_item = id == spooling || id == ripping || id == printing;
    QueueSwitches switches{document_.GetSpooling(), document_.GetRipping(), document_.GetPrinting(),
                           false};
    if (switch_item)
        switches.disk_low = IsDiskSpaceLow(250);
    const std::optional<CommandState> state =
        queue_command_state(id, current_selection().state, switches, role);
    if (!state)
        return false;
    ui.enable(state->enabled);
    if (state->text)
        ui.set_text(*state->text);
    return true;
}

// The Queue menu's commands.

void CHalvion6View::run_print_next() {
    const Selection selection = current_selection();
    JobList* jobs = get_the_job_list();
    if (selection.state.selected_count != 1 || selection.state.row == nullptr || jobs == nullptr)
        return;
    jobs->move_to_front(selection.state.row->job_id);
    // The new order is kept at once, as every other change of the queue is.
    jobs->save();
}

void CHalvion6View::delete_selected() {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    for (int32_t id : selected_job_ids())
        jobs->delete_job(id);
}

void CHalvion6View::hold_selected() {
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    for (int32_t id : selected_job_ids())
        jobs->hold_or_release(id);
    update();
}

void CHalvion6View::run_edit_parameters() {
    const Selection selection = current_selection();
    JobList* jobs = get_the_job_list();
    if (selection.state.selected_count != 1 || selection.state.row == nullptr)
        return;
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    const int32_t id = selection.state.row->job_id;
    bool read_only = false;
    Job* job = jobs->find(id, read_only);
    if (job == nullptr)
        return;
    const bool editable = !read_only && !is_active_state(job->get_state());
    if (!editable && !read_only) {
        // A job being processed is only looked at: it goes back to the list
        // before the dialog opens, so that the Scheduler can take it when
        // the dialog asks it to hold the job.
        auto copy = std::make_unique<Job>(*job);
        run_guarded([&] { jobs->undo_checkout(id, job); });
        job = copy.release();
        read_only = true;
    }
    bool accepted = false;
    if (!job->alignment_set)
        accepted = run_job_sheet(*job, false, editable);
    if (read_only) {
        delete job;
    } else if (editable && accepted) {
        jobs->checkin(job);
    } else {
        run_guarded([&] { jobs->undo_checkout(id, job); });
    }
}

// Submitting files.

void CHalvion6View::submit_file(const std::wstring& chosen, bool dropped) {
    std::wstring path = chosen;
    if (dropped) {
        const std::wstring extension = path.substr(std::min(path.size(), path.find_last_of(L'.')));
        if (platform::equal_no_case(extension, L".lnk")) {
            std::wstring target = path;
            if (resolve_shortcut(target))
                path = target;
        }
    }
    const size_t slash = path.find_last_of(L"/\\");
    const std::wstring title = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::wstring error_text;
    std::unique_ptr<Job> job;
    try {
        job = Job::create_for_file(get_default_job_settings(), 0, Job::source_other, title, path, 0,
                                   &error_text);
    } catch (const std::exception& e) {
        // Only a shortage of memory passes out of the job's making.
        if (JobLog* log = the_job_log())
            log->add_unsupported_file(title, platform::from_utf8(e.what()), 0);
        else
            log_missing_list(L"Job Log");
        return;
    }
    if (!job) {
        if (!error_text.empty())
            ui::message_box(this, error_text, L"", {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    if (!dropped) {
        // A chosen file starts without device links: its own are worked out for it.
        JobSettings settings = job->get_settings();
        settings.clear_link_profiles();
        job->set_settings(settings);
    } else {
        JobSettings settings = job->get_settings();
        // The operator's own file: never deleted with the spooled data.
        settings.delete_input = false;
        job->set_settings(settings);
        // The job is the file owner's, else the person at the server's.
        const std::wstring owner = get_file_owner(path);
        job->set_name(owner.empty() ? HalvionPrefs::get_user_name() : owner);
    }
    if (!run_job_sheet(*job, true, true))
        return;
    JobList* jobs = get_the_job_list();
    if (jobs == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    jobs->add_and_save(job.release());
}

void CHalvion6View::run_print_file() {
    const std::wstring path = dialogs_.choose_file_to_print(this);
    if (!path.empty())
        submit_file(path, false);
}

void CHalvion6View::OnDropFiles(const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths)
        submit_file(path, true);
}

bool CHalvion6View::accepts_drop(const QMimeData* data) const {
    if (data == nullptr || !has_permission(0, current_role()))
        return false;
    if (ui::offers_job(data))
        return true;
    return accept_files_ && data->hasUrls();
}

bool CHalvion6View::take_drop(const QMimeData* data) {
    if (!accepts_drop(data))
        return false;
    // A job dragged from one of the lists is taken and has no further effect.
    if (ui::offers_job(data))
        return true;
    std::vector<std::wstring> paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdWString());
    OnDropFiles(paths);
    return true;
}

void CHalvion6View::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CHalvion6View::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CHalvion6View::dropEvent(QDropEvent* event) {
    if (take_drop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The log files.

void CHalvion6View::clear_log(bool job_log) {
    const std::wstring text = get_text(job_log ? 579 : 581);
    const std::wstring caption = get_text(job_log ? 578 : 580);
    if (ui::ask_yes_no(this, text, caption) != ui::Answer::yes)
        return;
    if (job_log) {
        if (JobLog* log = the_job_log()) {
            log->LogFile::clear();
            log->clear_data();
        } else {
            log_missing_list(L"Job Log");
        }
    } else {
        use_system_log([](SystemLog& log) { log.clear(); });
    }
}

void CHalvion6View::export_log(bool job_log) {
    const std::time_t now = std::time(nullptr);
    wchar_t stamp[64] = {};
    std::wcsftime(stamp, 64, L"%Y-%m-%d %H%M%S", std::localtime(&now));
    const std::wstring proposed = format_text1(job_log ? 598 : 600, stamp);
    const std::wstring path =
        dialogs_.choose_export_path(this, proposed, get_text(job_log ? 597 : 599));
    if (path.empty())
        return;
    if (job_log) {
        if (JobLog* log = the_job_log())
            log->export_text(path);
        else
            log_missing_list(L"Job Log");
    } else {
        use_system_log([&](SystemLog& log) { log.save_as(path); });
    }
}

void CHalvion6View::run_import_archive() {
    if (dialogs_.import_archive)
        run_guarded([&] { dialogs_.import_archive(this); });
    else
        dialogs_.not_built(this, dialog_name(queue_cmd::import_archive));
}

void CHalvion6View::OnPreferences(bool control_held) {
    if (!control_held) {
        if (dialogs_.preferences)
            run_guarded([&] { dialogs_.preferences(this); });
        else
            dialogs_.not_built(this, dialog_name(queue_cmd::preferences));
        return;
    }
    if (!dialogs_.system_preferences) {
        dialogs_.not_built(this, L"System Parameters");
        return;
    }
    if (the_prefs == nullptr)
        return;
    bool individual_seps = the_prefs->get_individual_seps();
    if (dialogs_.system_preferences(this, individual_seps))
        the_prefs->set_individual_seps(individual_seps);
}

void CHalvion6View::show_window(DocumentWindow kind) {
    if (IDocumentWindow* open = document_.GetWindow(kind)) {
        if (auto* widget = dynamic_cast<QWidget*>(open)) {
            widget->showNormal();
            widget->raise();
            widget->activateWindow();
        }
        return;
    }
    dialogs_.open_window(document_, kind, this);
}

// The context menu.

void CHalvion6View::OnContextMenu(int x, int y) {
    const Selection selection = current_selection();
    ui::MenuTemplate items = queue_context_menu();
    items.erase(std::remove_if(
                    items.begin(), items.end(),
                    [](const ui::MenuItem& item) { return item.id == queue_cmd::repurpose_job; }),
                items.end());
    // The context menu's own rules decide, not the main menu's update handlers.
    struct ContextTarget final : ui::ICommandTarget {
        CHalvion6View& view;
        const QueueSelection& selection;
        ContextTarget(CHalvion6View& v, const QueueSelection& s) : view(v), selection(s) {}
        bool has_command(uint32_t id) const override { return view.has_command(id); }
        void on_command(uint32_t id) override { view.on_command(id); }
        bool on_update_command(ui::CommandUi& ui) override {
            const std::optional<CommandState> state =
                context_command_state(ui.id(), selection, current_role());
            if (!state)
                return false;
            ui.enable(state->enabled);
            if (state->text)
                ui.set_text(*state->text);
            return true;
        }
    } target(*this, selection.state);
    ui::CommandRouter router;
    router.add_target(&target);
    ui::track_popup_menu(items, router, x, y);
}

bool CHalvion6View::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_ || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Space)
        return QWidget::eventFilter(watched, event);
    const int mark = list_->selection_mark();
    if (mark >= 0) {
        const ui::Rect item = list_->item_rect(mark, ui::ItemPart::bounds);
        const QPoint at = list_->viewport()->mapToGlobal(QPoint(item.left, item.bottom));
        OnContextMenu(at.x(), at.y());
    }
    return true;
}

void CHalvion6View::contextMenuEvent(QContextMenuEvent* event) {
    OnContextMenu(event->globalPos().x(), event->globalPos().y());
}

// The menus made from the preferences and the lists.

void CHalvion6View::FixFileMenu() {
    if (menus_.popup_count() == 0)
        return;
    ui::Menu file = menus_.popup(queue_cmd::file_popup);
    if (file.is_null())
        throw osl_runtime_error(queue_text::no_main_menu);
    if (the_prefs == nullptr || !the_prefs->get_use_cid_fonts())
        file.delete_item(queue_cmd::download_cid_font);
}

void CHalvion6View::FixInputMenu() {
    if (menus_.popup_count() == 0)
        return;
    ui::Menu popup = menus_.popup(queue_cmd::input_popup);
    if (popup.is_null())
        throw osl_runtime_error(queue_text::no_input_menu);
    std::vector<InputMenuEntry> methods;
    if (InputList* inputs = get_the_input_list()) {
        for (int32_t id : inputs->get_order()) {
            std::unique_ptr<InputMethod> method{inputs->get(id)};
            if (!method)
                continue;
            const InputMethodType& type = method->get_type();
            methods.push_back({method->get_name(), method->is_enabled(),
                               type.has_feature(IHvInputMethodType::feature_watches_folder),
                               type.has_feature(IHvInputMethodType::feature_spooler)});
        }
    }
    fill_popup(popup, input_menu_items(input_method_type_names_, methods));
}

void CHalvion6View::FixPrinterMenu() {
    if (menus_.popup_count() == 0) {
        if (PrinterList* printers = get_the_printer_list())
            defined_printers = static_cast<int>(printers->get_order().size());
        return;
    }
    ui::Menu popup = menus_.popup(queue_cmd::printer_popup);
    if (popup.is_null())
        throw osl_runtime_error(queue_text::no_printer_menu);
    std::vector<PrinterTypeEntry> types;
    for (const std::wstring& name : printer_type_names_)
        types.push_back({name, find_printer_type(name) != nullptr});
    std::vector<PrinterMenuEntry> printers;
    if (PrinterList* list = get_the_printer_list()) {
        for (int32_t id : list->get_order()) {
            std::unique_ptr<Printer> printer{list->get_copy(id)};
            if (printer)
                printers.push_back(
                    {printer->get_name(),
                     find_printer_type(printer->get_type_name()) == &printer->get_printer_type(),
                     printer->is_active()});
        }
    }
    const PrinterMenuItems menu = printer_menu_items(types, printers);
    defined_printers = menu.defined_printer_count;
    fill_popup(popup, menu.items);
}

void CHalvion6View::OnInputMenuItem(uint32_t id) {
    const int type_count = static_cast<int>(input_method_type_names_.size());
    const RuntimeMenuPick pick = pick_runtime_item(queue_cmd::input_items, id, type_count);
    if (pick.kind == RuntimeMenuPick::below_range)
        throw osl_runtime_error(queue_text::input_id_too_small);
    if (pick.kind == RuntimeMenuPick::type_item) {
        InputMethodType* type = pick.index < type_count
                                    ? find_input_method_type(input_method_type_names_[pick.index])
                                    : nullptr;
        if (type == nullptr)
            throw osl_runtime_error(queue_text::no_input_type);
        if (get_the_input_list() == nullptr) {
            log_missing_list(L"Input List");
            return;
        }
        std::unique_ptr<InputMethod> method{type->create_input_method()};
        // Accepted, the input list has taken it.
        if (method && method->show_plugin_settings() && method->edit(0, true))
            method.release();
        return;
    }
    InputList* inputs = get_the_input_list();
    if (inputs == nullptr) {
        log_missing_list(L"Input List");
        throw osl_runtime_error(queue_text::no_input_list);
    }
    const std::vector<int32_t> ids = inputs->get_order();
    if (pick.index >= static_cast<int>(ids.size())) {
        FixInputMenu();
        throw osl_runtime_error(queue_text::input_item_too_large);
    }
    const int32_t method_id = ids[pick.index];
    // Another dialog has it open: that one edits it. The dialog gives the
    // copy back to the list, whatever its answer.
    InputMethod* copy = inputs->checkout(method_id);
    if (copy != nullptr)
        copy->edit(0, false);
}

void CHalvion6View::OnPrinterMenuItem(uint32_t id) {
    const int type_count = static_cast<int>(printer_type_names_.size());
    const RuntimeMenuPick pick = pick_runtime_item(queue_cmd::printer_items, id, type_count);
    if (pick.kind == RuntimeMenuPick::below_range)
        throw osl_runtime_error(queue_text::printer_id_too_small);
    PrinterList* printers = get_the_printer_list();
    if (pick.kind == RuntimeMenuPick::type_item) {
        PrinterType* type =
            pick.index < type_count ? find_printer_type(printer_type_names_[pick.index]) : nullptr;
        if (type == nullptr)
            throw osl_runtime_error(queue_text::no_printer_type);
        auto printer = std::make_unique<Printer>(*type);
        // This server drives one press.
        if (defined_printers > 0)
            return;
        if (!printer->edit_settings(0, true, false))
            return;
        if (printers == nullptr) {
            log_missing_list(L"Printer List");
            return;
        }
        const int32_t printer_id = printer->get_id();
        printers->add(printer_id, printer.release());
        printers->save();
        return;
    }
    if (printers == nullptr) {
        log_missing_list(L"Printer List");
        throw osl_runtime_error(queue_text::no_printer_list);
    }
    const std::vector<int32_t> ids = printers->get_order();
    if (pick.index >= static_cast<int>(ids.size())) {
        FixPrinterMenu();
        throw osl_runtime_error(queue_text::printer_item_too_large);
    }
    const int32_t printer_id = ids[pick.index];
    bool copy_only = false;
    Printer* printer = printers->find_or_default(printer_id, copy_only);
    if (printer == nullptr)
        return;
    // A checked-out copy goes back to the list with the dialog's close.
    printer->edit_settings(0, false, !copy_only);
    if (copy_only)
        delete printer;
}
