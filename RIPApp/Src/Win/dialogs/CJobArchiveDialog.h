#pragma once
// CJobArchiveDialog: the modeless window that shows a job archive being
// written (export) or read back (import) while a worker thread of its own
// does the copy, and after an import hands the job on: to the Print File
// dialog and the queue, or to the job log.
//
// States: made (the archive opened or created) -> started: the window shows
// and the worker runs, OK off and Cancel on -> exactly one of
//   finished   the bar full, "finished"; OK on, Cancel off
//   failed     the archive's error text, 0.00 %; OK on, Cancel off
//   cancelled  the window goes at once
// OK ends an export or a failure, and runs the import's completion. Cancel
// (the button, Escape, the close box) asks the worker to stop; the window
// stays until the worker says it did. Once the worker has ended Cancel does
// nothing.
//
// Ownership: a window that start showed owns itself and goes once it is
// closed; it owns the archive and the worker, and joins the worker before
// either goes. The worker never outlives its window, and a window that goes
// while the worker waits for it to take a report lets the worker go on (the
// copy stops as if cancelled) before joining it.
//
// Threads: the window and its handlers on the user-interface thread. The
// worker runs only the archive copy. It hands the start and every piece's
// progress to the window and waits until the window has taken them (or is
// gone); the end of the copy it posts.
//
// Byte counts are 64-bit throughout; the bar's range is the byte range
// shifted down until it fits the bar.

#include "Win/layer/Dialog.h"
#include "jobs/CJobArchive.h"
#include "platform/UiPost.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class Job;
class QLineEdit;
class QProgressBar;

namespace ui {
class WindowPort;
}

class CJobArchiveDialog : public ui::Dialog {
public:
    static constexpr int id_clip = 1378;
    static constexpr int id_archive_name = 1374;
    static constexpr int id_progress_bar = 1358;
    static constexpr int id_progress = 1375;
    static constexpr int id_content = 1376;
    static constexpr int id_location = 1377;

    // The window's own texts (805 to 807).
    static constexpr const wchar_t* progress_format = L"%.2f%% complete (%d KB/%d KB)";
    static constexpr const wchar_t* finished_text = L"finished";
    static constexpr const wchar_t* error_text = L"error encountered";
    static constexpr const wchar_t* nothing_to_print_text =
        L"The imported job was not queued: neither its RIP'ed pages nor its original document are "
        L"there any more.";

    // The messages of the worker to the window.
    static constexpr uint32_t archive_start = 0x4001;
    static constexpr uint32_t archive_finish = 0x4002;
    static constexpr uint32_t archive_progress = 0x4003;
    static constexpr uint32_t archive_cancel = 0x4004;
    static constexpr uint32_t archive_failure = 0x4005;

    class CWorkerThread;

    // Export: the archive is created at once for the job and the options.
    CJobArchiveDialog(const std::wstring& path, const Job& job, bool include_original,
                      bool include_intermediate);
    // Import: the archive is opened at once.
    CJobArchiveDialog(const std::wstring& path, bool print_after_import, bool fast_reprint);
    ~CJobArchiveDialog() override;

    // Shows the window and starts the worker: 1, and the window owns itself
    // from then on. When the archive is not usable: a warning box with its
    // error text and path, no window, and 0 (the caller keeps the object).
    int start(QWidget* parent);

    // The export or import made, started and left to itself; null when the
    // archive was not usable (its box was shown).
    static CJobArchiveDialog* start_export(const std::wstring& path, const Job& job,
                                           bool include_original, bool include_intermediate,
                                           QWidget* parent = nullptr);
    static CJobArchiveDialog* start_import(const std::wstring& path, bool print_after_import,
                                           bool fast_reprint, QWidget* parent = nullptr);

    // The Print File dialog an import opens over this window for the job:
    // true on OK. By default the job-settings dialog of the job log's reprint.
    std::function<bool(QWidget* owner, Job& job, bool fast_reprint)> run_print_file;

    bool is_export() const;
    bool has_failed() const { return failed_; }
    // Whether a worker is still held (not yet waited for).
    bool worker_running() const;
    // The worker waits for this window to take a report.
    bool worker_waiting() const;
    // The bytes of the range and the position, as the bar shows them.
    uint64_t range_lower() const { return lower_; }
    uint64_t range_upper() const { return upper_; }
    uint64_t position() const { return position_; }
    QProgressBar& progress_bar() { return *bar_; }

protected:
    void on_init_dialog() override;
    void on_ok() override;
    void on_cancel() override;

private:
    void build();
    void on_posted(uint32_t id);
    void OnArchiveStart(uint64_t first, uint64_t total);
    void OnArchiveProgress(const std::wstring& name, uint64_t bytes);
    void OnArchiveFinish();
    void OnArchiveFailure();
    void OnArchiveCancel();
    void complete_import();
    void show_bar();
    void set_ended();
    void destroy_window();

    std::unique_ptr<CJobArchive> archive_;
    std::unique_ptr<CWorkerThread> worker_;
    std::wstring path_;
    bool failed_ = false;
    bool print_after_import_ = false;
    bool fast_reprint_ = false;

    ui::WindowPort* port_;
    QProgressBar* bar_ = nullptr;
    uint64_t lower_ = 0;
    uint64_t upper_ = 255;
    uint64_t position_ = 0;
    int bar_shift_ = 0;
    bool destroying_ = false;
    // OK's completion runs (with the Print File dialog's own event loop).
    bool completing_ = false;
};

// The worker: the archive copy on a thread of its own, and the archive's
// observer on that thread. The window makes it, starts it and waits for it;
// it reaches the window only through the window's port handle.
class CJobArchiveDialog::CWorkerThread final : public CJobArchive::CJobArchiveObserver {
public:
    // A report the worker hands to the window and waits on.
    struct Report {
        uint32_t message = 0;
        std::wstring name;
        uint64_t bytes = 0;
    };

    CWorkerThread(platform::WindowHandle window, CJobArchive& archive);
    // Stops and joins a thread still held.
    ~CWorkerThread() override;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // CJobArchiveObserver, on the worker's thread.
    bool begin(uint64_t total_bytes) override;
    void done() override;
    bool begin_file(const std::wstring& name, uint32_t length) override;
    bool progress(const std::wstring& name, uint32_t bytes, uint32_t same_bytes) override;
    void cancelled() override;
    void failed() override;

    // User-interface thread.
    void start();
    // Joins the thread; nothing when none is held.
    void wait();
    void cancel();
    // The window is going: no report is waited on, and none is posted, any more.
    void window_gone();
    bool is_running() const { return thread_.joinable(); }
    // The report the worker waits on, if any; the window takes it, then answers.
    std::optional<Report> pending_report() const;
    void report_taken();
    bool is_waiting() const;

    // The thread's body: 0 when the copy was made, 1 when not.
    int run();

private:
    enum class Outcome { none, finished, cancelled, failed };
    // False when the window went (or was going) before it took the report.
    bool send(Report report);
    void post(uint32_t message);

    platform::WindowHandle window_;
    CJobArchive& archive_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    Outcome outcome_ = Outcome::none; // the worker's thread's

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    bool window_open_ = true;
    std::optional<Report> pending_;
};
