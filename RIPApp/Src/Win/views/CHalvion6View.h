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
// The menu commands are the next layer's; here the list shows the document's
// rows and keeps them current.
//
// User-interface thread only.

#include "Win/layer/Document.h"
#include "Win/layer/WindowTimers.h"
#include "Win/views/CMyListControl.h"
#include "foundation/InterfacePtr.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHalvion6Doc;
class IMessageDest;
class Message;
class PluginMessageView;

namespace ui {
class WindowPort;
}

class CHalvion6View final : public QWidget, public ui::IView {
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
    const std::vector<std::wstring>& input_method_type_names() const { return input_method_type_names_; }

    // What the view calls to close the main window (a failed start-up); by
    // default the top-level window is asked to close once the event loop
    // comes back.
    void set_close_main_window(std::function<void()> close) { close_main_window_ = std::move(close); }

    // The Input and Printer menus follow the input-method and printer
    // lists; the next layer's menus hang here.
    void set_menu_fixers(std::function<void()> input_menu, std::function<void()> printer_menu) {
        fix_input_menu_ = std::move(input_menu);
        fix_printer_menu_ = std::move(printer_menu);
    }

private:
    bool start_columns();
    bool start_core();
    bool start_printer_types();
    bool start_menus();
    void reopen_windows();
    void warn(const std::wstring& text);
    void unexpected_failure(int line);
    void request_close();
    void show_row(int index);
    void take_selection();

    CHalvion6Doc& document_;
    Core core_;
    CMyListControl* list_;   // child of the view
    ui::WindowPort* port_;   // child of the view
    ui::WindowTimers timers_;
    std::unique_ptr<PluginMessageView> message_view_;
    InterfacePtr<IMessageDest> ui_destination_;
    std::vector<std::wstring> printer_type_names_;
    std::vector<std::wstring> input_method_type_names_;
    std::function<void()> close_main_window_;
    std::function<void()> fix_input_menu_;
    std::function<void()> fix_printer_menu_;
    bool shutting_down_ = false;
    bool timer_busy_ = false;
    bool input_list_started_ = false;
};
