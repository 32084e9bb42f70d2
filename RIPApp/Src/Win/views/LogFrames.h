#pragma once
// The job log and system log windows: modeless frames of one list each.
// Both store their place ("JobLog..." and "SystemLog..." in "Settings",
// left and top at least 0) when they close and the widths of their columns
// when their list goes, take at least 661 x 109 pixels of client area, fill
// their list once it is shown, grow it on the log's lines-added hint and
// empty it on the cleared hint.
//
// The job log's list carries per item the flag bits of JobLogColumns.h,
// which its frame re-reads every 5 minutes; its row menu and keys run the
// commands of JobLogCommands.h. The system log's list shows each line's
// time and message.
//
// What the two frames share is LogFrame: the place, the least size, the
// list made once shown, the hints and the registration with the document.
// The document keeps a pointer to each open frame; a frame clears it when
// it goes. User-interface thread only.

#include "Win/layer/Commands.h"
#include "Win/layer/FrameWindow.h"
#include "Win/layer/ListControl.h"
#include "Win/layer/Rect.h"
#include "Win/views/IDocumentWindow.h"
#include "Win/views/JobLogColumns.h"
#include "Win/views/JobLogCommands.h"

#include <array>
#include <functional>
#include <vector>

class CHalvion6Doc;
enum class DocumentWindow;
class Job;
class JobLog;

// The list of a log window, as its frame drives it.
class LogListView : public ui::ListControl {
public:
    using ui::ListControl::ListControl;

    // Makes the columns and fills the list from the log.
    virtual void CreateColumns() = 0;
    // Adds the log's lines that came since.
    virtual void AppendNew() = 0;
    // Stores the column widths, when the columns were made.
    virtual void OnDestroy() = 0;
};

// A log window: its list fills the frame, made once the frame is shown. It
// stores its place under its prefix when it closes, and when it goes also
// its list's column widths, and leaves the document.
class LogFrame : public ui::FrameWindow, public IDocumentWindow {
public:
    struct Kind {
        DocumentWindow window;
        const wchar_t* placement_prefix;
        const wchar_t* title;
        ui::Rect default_place;
    };

    ~LogFrame() override;

    // IDocumentWindow: lines added grow the list, a cleared log empties it.
    void OnDocumentHint(int hint) override;
    void DestroyWindow() override;
    QWidget* window_widget() override { return this; }

protected:
    // The frame owns view.
    LogFrame(CHalvion6Doc& document, const Kind& kind, LogListView* view);

    bool on_close() override;
    void on_posted(uint32_t message_id, uintptr_t wparam, intptr_t lparam) override;

    LogListView& list() { return *list_; }
    // Sets the frame's timer; it is killed when the frame goes.
    void arm_timer(uint32_t id, uint32_t milliseconds);

private:
    void going();

    CHalvion6Doc& document_;
    const Kind kind_;
    LogListView* list_; // child of the frame
    uint32_t timer_ = 0;
    bool gone_ = false;
};

class CJobLogView final : public LogListView, public ui::ICommandTarget {
public:
    // What the commands open: the export dialogs (the owner, the job to
    // export) and the job-settings dialog of View Job Parameters and the
    // reprints (the owner, the copy of the logged job, how it is shown; true
    // on OK), both the window services'. Without the export, Export says it
    // is not built; without the job-settings dialog nothing is queued.
    struct Dialogs {
        std::function<void(QWidget* owner, const Job& job)> export_job;
        std::function<bool(QWidget* owner, Job& job, const JobDialogMode& mode)> job_settings;
    };
    // log may be null (the view stays empty, and says so in the system log).
    CJobLogView(JobLog* log, Dialogs dialogs, QWidget* parent = nullptr);
    ~CJobLogView() override;

    void CreateColumns() override;
    void ReloadAll();
    void RefreshFlags();
    void AppendNew() override;
    void AppendRow(int index);
    void OnDestroy() override;

    // The job id of column 0 of the item, 0 when none.
    int32_t item_job_id(int item) const;
    JobLogMenuState menu_state(int item) const;
    // The row menu for the item at a global point.
    void ShowContextMenu(int item, const QPoint& global);
    // Runs a command of the row menu on the selection mark's item.
    void OnCommand(uint32_t id) { on_command(id); }

    // What the commands ask the user; the defaults show boxes and dialogs.
    JobLogUi& user_side() { return ui_; }
    // How often the list was drawn while loading (after items 0, 20, 40...).
    int load_repaints() const { return load_repaints_; }

    // ICommandTarget.
    bool has_command(uint32_t id) const override;
    void on_command(uint32_t id) override;
    bool on_update_command(ui::CommandUi& ui) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supported) override;

private:
    void insert_row(int index, const JobLogRow& row);
    void view_job_parameters(int item);
    void run_drop_command(int item);

    JobLog* log_;
    JobLogUi ui_;
    ui::CommandRouter router_;
    int menu_item_ = -1;
    int load_repaints_ = 0;
};

class CJobLogFrame final : public LogFrame {
public:
    // dialogs: what its view's commands open.
    CJobLogFrame(CHalvion6Doc& document, CJobLogView::Dialogs dialogs);

    CJobLogView& view() { return static_cast<CJobLogView&>(list()); }

    static constexpr uint32_t refresh_timer = 1234;
    static constexpr uint32_t refresh_period_ms = 300000;

protected:
    void on_timer(uint32_t id) override;
};

// The system log's two columns.
inline constexpr int system_log_column_count = 2;
// The widths to show: a negative stored width is its column's default (140
// and 850); 0 stays and hides the column.
std::array<int32_t, system_log_column_count>
choose_system_log_column_widths(const std::array<int32_t, system_log_column_count>& stored);

class CSystemLogView final : public LogListView {
public:
    explicit CSystemLogView(QWidget* parent = nullptr);

    void CreateColumns() override;
    void ReloadAll();
    // Only once the columns exist.
    void AppendNew() override;
    void AppendLine(int index);
    void OnDestroy() override;
    bool columns_ready() const { return columns_ready_; }
    int load_repaints() const { return load_repaints_; }

private:
    bool columns_ready_ = false;
    int load_repaints_ = 0;
};

class CSystemLogFrame final : public LogFrame {
public:
    explicit CSystemLogFrame(CHalvion6Doc& document);

    CSystemLogView& view() { return static_cast<CSystemLogView&>(list()); }
};
