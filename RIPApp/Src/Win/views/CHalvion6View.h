#pragma once
// CHalvion6View: the job-queue list, and the user interface's end of the
// server's messages. Its deferred start-up (posted to itself once the window
// is shown) starts the core with the view's message destination; server
// threads then post Message objects to it, which it dispatches on the
// user-interface thread. Two one-shot timers drive the Scheduler: timer 3
// sends a tickle, timer 4 asks for the job statistics, and only the
// Scheduler's answers arm them again, so a missing Scheduler or a lost answer
// stops that cycle. Its shut-down (stop) stores the column widths and shuts
// the core down.
//
// It also carries the window's commands, a file per concern: their routing
// (CHalvion6View_commands.cpp), the queue operations on the selected jobs
// (_queue), submitting files chosen or dropped (_files), the log files
// (_logs), the dialogs and windows they open (_dialogs), the context menu
// (_context), and the File, Input and Printer menus it makes at run time
// (_menus); the server's messages are dispatched by _messages' tables.
//
// User-interface thread only.

#include "Win/layer/Commands.h"
#include "Win/layer/Document.h"
#include "Win/layer/Menus.h"
#include "Win/layer/WindowTimers.h"
#include "Win/views/CMyListControl.h"
#include "Win/views/DiskSpaceGuard.h"
#include "Win/views/LogFrames.h"
#include "Win/views/QueueMenus.h"
#include "foundation/InterfacePtr.h"

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CHalvion6Doc;
class IMessageDest;
class InputMethod;
class Job;
class JobLog;
class Printer;
class QMimeData;
enum class DocumentWindow;
class Message;
class PluginMessageView;

namespace ui {
class WindowPort;
}

class CHalvion6View final : public QWidget, public ui::IView, public ui::ICommandTarget {
public:
    // The timers and their first intervals.
    static constexpr uint32_t tickle_timer = 3;
    static constexpr uint32_t job_stats_timer = 4;
    static constexpr uint32_t first_tickle_ms = 5000;
    static constexpr uint32_t first_job_stats_ms = 8000;
    static constexpr uint32_t next_tickle_ms = 1000;
    static constexpr uint32_t next_job_stats_ms = 4000;

    // The core's start-up and shut-down; the server's own unless a test
    // gives others. The start-up throws what the core's start-up throws.
    struct Core {
        std::function<void(InterfacePtr<IMessageDest> destination)> start_up;
        std::function<void()> shut_down;
    };
    static Core server_core();

    CHalvion6View(CHalvion6Doc& document, Core core, QWidget* parent = nullptr);
    ~CHalvion6View() override;
    CHalvion6View(const CHalvion6View&) = delete;
    CHalvion6View& operator=(const CHalvion6View&) = delete;

    // Once the window is shown: queues the start-up behind what is queued.
    void OnInitialUpdate();
    // The start-up; a second call does nothing.
    void OnStartup();
    // Asks the start-up to set up a program folder that has neither a
    // printer list nor an input list, as FirstStart.h describes: the
    // server's option for a first run by hand. Before OnStartup.
    void set_up_when_new() { set_up_when_new_ = true; }
    // A server message, owned by the view from here on.
    void OnWinMessageQueue(std::unique_ptr<Message> message);
    void OnTimer(uint32_t id);
    // Stores the column widths and shuts the core down; once.
    void OnDestroy();

    void on_update(ui::IView* sender, int hint) override;
    void RebuildList();

    CMyListControl& list() { return *list_; }
    ui::WindowTimers& timers() { return timers_; }
    bool is_started() const { return static_cast<bool>(ui_destination_); }
    const std::vector<std::wstring>& printer_type_names() const { return printer_type_names_; }
    const std::vector<std::wstring>& input_method_type_names() const {
        return input_method_type_names_;
    }

    // What the view calls to close the main window (a failed start-up); by
    // default the top-level window is asked to close once the event loop
    // comes back.
    void set_close_main_window(std::function<void()> close) {
        close_main_window_ = std::move(close);
    }

    // What the commands open: the file choosers, the job parameter sheet,
    // the status and log windows, and the dialogs of the menus. The server
    // gives the window services' (WindowServices.h); a command whose dialog
    // is empty shows the not-built box.
    struct Dialogs {
        std::function<std::wstring(QWidget* owner)> choose_file_to_print;
        // The path chosen to save under, empty when cancelled.
        std::function<std::wstring(QWidget* owner, const std::wstring& proposed,
                                   const std::wstring& filter)>
            choose_export_path;
        // The job parameters sheet; true on OK. Empty: not built, answers
        // Cancel.
        std::function<bool(QWidget* owner, Job& job, bool is_new, bool editable)> job_sheet;
        // Makes, shows and registers the window of that kind with the document.
        std::function<void(CHalvion6Doc& document, DocumentWindow kind, QWidget* owner)>
            open_window;
        // The preferences; empty: not built.
        std::function<void(QWidget* owner)> preferences;
        // The system preferences; true for OK, with the check box's value;
        // empty: not built.
        std::function<bool(QWidget* owner, bool& individual_seps)> system_preferences;
        // Asks for the password of role; true when it was given. Empty: no
        // switch to a more privileged role.
        std::function<bool(QWidget* owner, int32_t role)> enter_role_password;
        // The CID-font download dialog; empty: not built.
        std::function<void(QWidget* owner)> download_cid_font;
        // The named job sets dialog; empty: not built.
        std::function<void(QWidget* owner)> named_job_sets;
        // The colour target adjustment dialog in its colour form (colour
        // true) or its grayscale form; empty: not built.
        std::function<void(QWidget* owner, bool colour)> target_adjustment;
        // The job archive import: its file dialog, then the progress window;
        // empty: not built.
        std::function<void(QWidget* owner)> import_archive;
        // The separation management dialog; empty: not built.
        std::function<void(QWidget* owner)> separations;
        // A command whose dialog this version lacks (its dialog's name).
        std::function<void(QWidget* owner, const std::wstring& dialog_name)> not_built;
    };
    // The views' own: the file choosers, the windows (a job log window made
    // with job_log), and the not-built box.
    static Dialogs default_dialogs(CJobLogView::Dialogs job_log = {});
    void set_dialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
    const Dialogs& dialogs() const { return dialogs_; }

    // The frame's menu bar, whose File, Input and Printer menus the view
    // keeps; without one (a view on its own) they are left alone.
    void set_menu_bar(ui::MenuBar bar) { menus_ = bar; }

    // ICommandTarget: the view's own commands and their update handlers.
    bool has_command(uint32_t id) const override;
    void on_command(uint32_t id) override;
    bool on_update_command(ui::CommandUi& ui) override;

    // The menus made again from the preferences and the lists; they throw
    // osl_runtime_error when the menu bar lacks the popup.
    void FixFileMenu();
    void FixInputMenu();
    void FixPrinterMenu();
    // Preferences: with Ctrl held the system preferences, else the sheet.
    void OnPreferences(bool control_held);
    // The queue's context menu at a global point.
    void OnContextMenu(int x, int y);
    // Submits each file as a job through the job parameter sheet.
    void OnDropFiles(const std::vector<std::wstring>& paths);
    // Whether dropped files are taken: the role's right 0.
    void DragAcceptFiles(bool accept) { accept_files_ = accept; }
    bool accepts_files() const { return accept_files_; }
    // The answer to data dragged over the view: files (while files are taken)
    // or a job of the program's own lists (while the role has right 0).
    bool accepts_drop(const QMimeData* data) const;
    // Takes the data; true when it was taken.
    bool take_drop(const QMimeData* data);

    // The summary sheet (CHalvion6View_summary.cpp, over Win/forms):
    // written from its templates and queued; with Ctrl held written only,
    // with Shift held the job queue dump too, its path handed to every
    // printer's plug-in.
    void OnPrintSummaryInfo(bool control_held, bool shift_held);
    using SummaryTokens = std::map<std::string, std::string>;
    static void FillInputMethodSummary(SummaryTokens& tokens, InputMethod& input_method);
    static void FillPrinterSummary(SummaryTokens& tokens, const Printer& printer);
    static std::string YesNoText(int32_t flag);
    // Every character that could end a PostScript string early escaped, not
    // backslashes alone.
    static std::string EscapeBackslashes(std::string text);
    // The dump's path (UTF-8), empty when none was written.
    std::string WriteJobQueueDump(const std::vector<int32_t>& printer_ids);
    static void WriteFeatureLine(std::ostream& out, const Printer& printer, const char* name,
                                 int32_t id);

    // The low-disk guard (CHalvion6View_guard.cpp). IsDiskSpaceLow tests
    // the working folders now; CheckDiskSpace, run with each tickle answer,
    // tests them at most every two minutes, pauses what the shortage
    // reaches and warns in a box that closes itself.
    bool IsDiskSpaceLow(uint64_t threshold_mb, DiskSpaceReport* report = nullptr) const;
    bool CheckDiskSpace(uint64_t threshold_mb, bool pause);
    // What the guard reads: the folders (by default the preferences'), the
    // free space of a volume, whether a folder exists, and its clock.
    struct DiskQueries {
        std::function<DiskFolders()> folders;
        FreeSpaceQuery free_mb;
        FolderQuery is_folder;
    };
    void set_disk_queries(DiskQueries queries) { disk_queries_ = std::move(queries); }
    void set_disk_clock(DiskCheckTimer::Clock clock) {
        disk_timer_ = DiskCheckTimer(std::move(clock));
    }

    // The interpreter can no longer run: active jobs drain behind a box, the
    // relauncher is started to start the server again, and the main window
    // is closed without asking.
    void OnFatalPostScriptError();
    // The relauncher and how the view tells the main window to close; the
    // program folder's and a WM_USER+3 to the top-level window by default.
    struct Relaunch {
        std::wstring relauncher;
        std::wstring server;
        std::function<void()> close_main_window;
    };
    void set_relaunch(Relaunch relaunch) { relaunch_ = std::move(relaunch); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The Space key in the list opens the context menu at the selection mark.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct MessageRow;
    struct RuntimeMenu;
    struct Selection;
    Selection current_selection() const;
    std::vector<int32_t> selected_job_ids() const;
    void run_guarded(const std::function<void()>& command);
    bool run_job_sheet(Job& job, bool is_new, bool editable);
    void run_print_file();
    void submit_file(const std::wstring& path, bool dropped);
    void hold_selected();
    void run_edit_parameters();
    void run_print_next();
    void delete_selected();
    void clear_log(bool job_log);
    void export_log(bool job_log);
    static JobLog* the_job_log();
    // Opens the dialog of a command of dialog_commands; false for another
    // command.
    bool run_dialog_command(uint32_t id);
    void show_window(DocumentWindow kind);

    // The Input and Printer menus' rows, and the row whose range holds id.
    static const std::array<RuntimeMenu, 2>& runtime_menus();
    static const RuntimeMenu* runtime_menu_of(uint32_t id);
    void fix_runtime_menu(const RuntimeMenu& menu);
    void run_runtime_item(const RuntimeMenu& menu, uint32_t id);
    bool update_runtime_item(const RuntimeMenu& menu, ui::CommandUi& ui) const;
    std::vector<RuntimeMenuItem> input_menu_items_now() const;
    std::vector<RuntimeMenuItem> printer_menu_items_now() const;
    bool add_input_method(const std::wstring& type_name);
    bool add_printer(const std::wstring& type_name);

    bool start_columns();
    bool start_core();
    bool start_printer_types();
    bool start_menus();
    void set_up_new_program_folder();
    void reopen_windows();
    void warn(const std::wstring& text);
    void unexpected_failure(int line);
    void request_close();
    void show_row(int index);
    void take_selection();

    CHalvion6Doc& document_;
    Core core_;
    CMyListControl* list_; // child of the view
    ui::WindowPort* port_; // child of the view
    ui::WindowTimers timers_;
    std::unique_ptr<PluginMessageView> message_view_;
    InterfacePtr<IMessageDest> ui_destination_;
    std::vector<std::wstring> printer_type_names_;
    std::vector<std::wstring> input_method_type_names_;
    bool set_up_when_new_ = false;
    std::function<void()> close_main_window_;
    Dialogs dialogs_ = default_dialogs();
    DiskQueries disk_queries_;
    DiskCheckTimer disk_timer_;
    bool last_disk_low_ = false;
    bool disk_box_showing_ = false;
    Relaunch relaunch_;
    ui::MenuBar menus_;
    bool accept_files_ = false;
    bool shutting_down_ = false;
    bool timer_busy_ = false;
    bool input_list_started_ = false;
};
