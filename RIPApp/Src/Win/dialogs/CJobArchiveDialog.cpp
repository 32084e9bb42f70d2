/*
 * Runs the writing or reading of a job archive on a worker thread while a modeless window shows
 * its progress, then for an import logs the restored job or queues it for printing. start_export()
 * and start_import() create the window, which frees itself later. The worker hands over start and
 * progress reports one at a time: it stores a report, posts a wake-up and blocks until the window
 * has taken it or is gone. The end comes as a single finish, cancel or failure message, whose
 * handler joins the thread before it touches the archive or closes the window. Destruction has to
 * release the worker before joining it, or both threads would wait for each other.
 */
#include "Win/dialogs/CJobArchiveDialog.h"

#include "Win/dialogs/CTabbedProofDialog.h"
#include "Win/layer/DialogTemplate.h"
#include "Win/layer/MessageBox.h"
#include "Win/layer/WindowPort.h"
#include "Win/views/JobLogCommands.h"
#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/HalvionPrefs.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"
#include "jobs/JobList.h"
#include "jobs/JobLog.h"
#include "jobs/PPDNames.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <algorithm>
#include <climits>

namespace {

// The range of a bar when the archive's total gives none.
constexpr uint64_t default_upper = 255;

bool run_job_settings_dialog(QWidget* owner, Job& job, bool fast_reprint) {
    CTabbedProofDialog dialog(owner, job, false, true, fast_reprint, true);
    return dialog.do_modal() == ui::id_ok;
}

// Both sizes are shown in units of 1024 bytes, rounded down: position 1536 gives 1, and any total
// below 1024 gives 0.
std::wstring progress_text(double percent, uint64_t position, uint64_t upper) {
    return fmt::sprintf(CJobArchiveDialog::progress_format, percent, int64_t(position / 1024),
                        int64_t(upper / 1024));
}

} // namespace

// ---- the worker

CJobArchiveDialog::CWorkerThread::CWorkerThread(platform::WindowHandle window, CJobArchive& archive)
    : window_(window), archive_(archive) {}

// Repeats the owner's release, cancel and join, which do no harm a second time. A std::thread
// destroyed while still joinable would end the program.
CJobArchiveDialog::CWorkerThread::~CWorkerThread() {
    window_gone();
    cancel();
    wait();
}

// Blocks until the window has set its range, so the first progress report is not counted against
// the old one.
bool CJobArchiveDialog::CWorkerThread::begin(uint64_t total_bytes) {
    return send({archive_start, {}, total_bytes});
}

// Only records the outcome. The message goes out at the end of run(), so a failing close() can
// still turn finished into failed.
void CJobArchiveDialog::CWorkerThread::done() {
    outcome_ = Outcome::finished;
}

// Nothing is reported when a file begins; its name reaches the window with the progress reports.
bool CJobArchiveDialog::CWorkerThread::begin_file(const std::wstring&, uint32_t) {
    return true;
}

// The one place where the cancel flag is looked at, so a cancel takes effect at the next progress
// call. False is also returned once the window no longer takes reports.
bool CJobArchiveDialog::CWorkerThread::progress(const std::wstring& name, uint32_t bytes,
                                                uint32_t) {
    if (cancel_.load())
        return false;
    return send({archive_progress, name, bytes});
}

void CJobArchiveDialog::CWorkerThread::cancelled() {
    outcome_ = Outcome::cancelled;
}

void CJobArchiveDialog::CWorkerThread::failed() {
    outcome_ = Outcome::failed;
}

void CJobArchiveDialog::CWorkerThread::start() {
    thread_ = std::thread([this] { run(); });
}

void CJobArchiveDialog::CWorkerThread::wait() {
    if (thread_.joinable())
        thread_.join();
}

// Sets the flag without waking a worker blocked in send(); that takes report_taken() or
// window_gone().
void CJobArchiveDialog::CWorkerThread::cancel() {
    cancel_.store(true);
}

// After this no report is accepted or message posted, and a send() in progress returns false
// unless its report was already taken.
void CJobArchiveDialog::CWorkerThread::window_gone() {
    std::lock_guard<std::mutex> lock(mutex_);
    window_open_ = false;
    answered_.notify_all();
}

// Returns a copy and leaves the report pending, so the worker stays blocked until report_taken()
// and cannot replace it while the window is still showing it.
std::optional<CJobArchiveDialog::CWorkerThread::Report>
CJobArchiveDialog::CWorkerThread::pending_report() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void CJobArchiveDialog::CWorkerThread::report_taken() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.reset();
    answered_.notify_all();
}

bool CJobArchiveDialog::CWorkerThread::is_waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.has_value();
}

// Runs on the worker thread. True means the window took the report; false means it was closed, the
// post failed or the window went away during the wait. At most one report is pending at a time, so
// a fast copy cannot flood the message queue.
bool CJobArchiveDialog::CWorkerThread::send(Report report) {
    const uint32_t message = report.message;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!window_open_)
            return false;
        pending_ = std::move(report);
    }
    // The window takes the report from here; the post only wakes it.
    const bool posted = platform::post_ui_message(window_, message, 0, 0);
    std::unique_lock<std::mutex> lock(mutex_);
    if (posted)
        answered_.wait(lock, [this] { return !pending_.has_value() || !window_open_; });
    // Only report_taken() empties pending_ during the wait. A report still there means the window
    // went away, and it is dropped here.
    const bool taken = posted && !pending_.has_value();
    pending_.reset();
    return taken;
}

void CJobArchiveDialog::CWorkerThread::post(uint32_t message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window_open_)
        platform::post_ui_message(window_, message, 0, 0);
}

// The thread's body. start() discards the return value; the window learns the result from the one
// message posted last, chosen by outcome_.
int CJobArchiveDialog::CWorkerThread::run() {
    bool made = false;
    try {
        if (archive_.is_for_writing()) {
            made = archive_.add_job_files(this);
            // The archive is whole only once its directories are written:
            // "finished" is shown for a file that is there.
            if (made && !archive_.close()) {
                made = false;
                outcome_ = Outcome::failed;
            }
        } else {
            made = archive_.extract_job_files(this);
        }
    } catch (...) {
        // An exception leaving a thread function would end the whole program, so each one becomes
        // a failed outcome.
        made = false;
        outcome_ = Outcome::failed;
    }
    // These posts do not wait for an answer, so the handlers can join the thread without a
    // deadlock.
    switch (outcome_) {
    case Outcome::finished:
        post(archive_finish);
        break;
    case Outcome::cancelled:
        post(archive_cancel);
        break;
    default:
        post(archive_failure);
        break;
    }
    return made ? 0 : 1;
}

// ---- the window

CJobArchiveDialog::CJobArchiveDialog(const std::wstring& path, const Job& job,
                                     bool include_original, bool include_intermediate)
    : archive_(std::make_unique<CJobArchive>(path, job, include_original, include_intermediate)),
      path_(path), port_(new ui::WindowPort(this)) {
    build();
}

CJobArchiveDialog::CJobArchiveDialog(const std::wstring& path, bool print_after_import,
                                     bool fast_reprint)
    : archive_(std::make_unique<CJobArchive>(path)), path_(path),
      print_after_import_(print_after_import), fast_reprint_(fast_reprint),
      port_(new ui::WindowPort(this)) {
    build();
}

CJobArchiveDialog::~CJobArchiveDialog() {
    // The worker may wait for this window to take a report: it is let go
    // first, then joined, and only then do the archive and the worker go.
    if (worker_) {
        worker_->window_gone();
        worker_->cancel();
        worker_->wait();
    }
}

// Shared by both constructors. The handler for posted messages is connected here, before start()
// creates the worker that posts them.
void CJobArchiveDialog::build() {
    run_print_file = run_job_settings_dialog;
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const ui::DialogTemplate t(*this, 250, 104);
    // The clip is never given an animation; its place stays.
    add_control(id_clip, t.place(new QLabel, 7, 7, 30, 30));
    t.label(L"Archive:", 44, 8, 40, 8);
    add_control(id_archive_name, t.place(new QLabel, 88, 8, 155, 8));
    bar_ = static_cast<QProgressBar*>(t.place(new QProgressBar, 44, 21, 199, 10));
    bar_->setTextVisible(false);
    add_control(id_progress_bar, bar_);
    t.label(L"Progress:", 44, 37, 40, 8);
    add_control(id_progress, t.place(new QLabel, 88, 37, 155, 8));
    t.label(L"Content:", 44, 49, 40, 8);
    add_control(id_content, t.place(new QLabel, 88, 49, 155, 8));
    t.label(L"Location:", 44, 62, 40, 8);
    auto* location = new QLineEdit;
    location->setReadOnly(true);
    add_control(id_location, t.place(location, 88, 60, 155, 12));
    add_control(ui::id_ok, t.place(new QPushButton(QStringLiteral("OK")), 138, 84, 50, 14));
    add_control(ui::id_cancel, t.place(new QPushButton(QStringLiteral("Cancel")), 193, 84, 50, 14));
    port_->set_post_handler([this](uint32_t id, uintptr_t, intptr_t) { on_posted(id); });
    // A window still open when the program ends stops its copy and goes
    // before the server's lists do.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // While complete_import() is on the stack, its dialogs may be running an event loop, and
        // deleting the window then would pull the object from under it. on_ok() removes the window
        // afterwards.
        if (!completing_)
            delete this;
    });
}

// Returns 0 when the archive could not be opened, before any thread exists, and 1 once the worker
// is running.
int CJobArchiveDialog::start(QWidget* parent) {
    if (!archive_->is_ok()) {
        ui::message_box(parent, archive_->get_error_text() + L"\n\n" + path_, L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return 0;
    }
    // Qt::Window keeps this a window of its own although it now has a parent; without it the
    // dialog would be drawn inside the parent.
    if (parent != nullptr)
        setParent(parent, windowFlags() | Qt::Window);
    on_init_dialog();
    show();
    // worker_ is set before the thread starts, since on_posted() ignores reports while it is null.
    worker_ = std::make_unique<CWorkerThread>(port_->handle(), *archive_);
    worker_->start();
    return 1;
}

CJobArchiveDialog* CJobArchiveDialog::start_export(const std::wstring& path, const Job& job,
                                                   bool include_original, bool include_intermediate,
                                                   QWidget* parent) {
    auto dialog =
        std::make_unique<CJobArchiveDialog>(path, job, include_original, include_intermediate);
    // On success the window is released to itself: it goes by destroy_window() or when the program
    // quits. On failure the unique_ptr deletes it and the caller gets null.
    return dialog->start(parent) != 0 ? dialog.release() : nullptr;
}

CJobArchiveDialog* CJobArchiveDialog::start_import(const std::wstring& path,
                                                   bool print_after_import, bool fast_reprint,
                                                   QWidget* parent) {
    auto dialog = std::make_unique<CJobArchiveDialog>(path, print_after_import, fast_reprint);
    return dialog->start(parent) != 0 ? dialog.release() : nullptr;
}

bool CJobArchiveDialog::is_export() const {
    return archive_->is_for_writing();
}

bool CJobArchiveDialog::worker_running() const {
    return worker_ && worker_->is_running();
}

bool CJobArchiveDialog::worker_waiting() const {
    return worker_ && worker_->is_waiting();
}

void CJobArchiveDialog::on_init_dialog() {
    lower_ = 0;
    upper_ = default_upper;
    position_ = 0;
    show_bar();
    controls().enable(ui::id_ok, false);
    controls().enable(ui::id_cancel, true);
    if (auto* cancel = qobject_cast<QPushButton*>(controls().control(ui::id_cancel)))
        cancel->setDefault(true);
}

// Runs on the window's thread for each message the worker posted. After destroy_window() messages
// may still arrive before the deferred delete, and they are ignored.
void CJobArchiveDialog::on_posted(uint32_t id) {
    if (destroying_)
        return;
    switch (id) {
    case archive_start:
    case archive_progress: {
        if (!worker_)
            return;
        const std::optional<CWorkerThread::Report> report = worker_->pending_report();
        // A wake-up whose report is gone or is of the other kind is stale and must not release the
        // worker.
        if (!report || report->message != id)
            return;
        if (id == archive_start)
            OnArchiveStart(0, report->bytes);
        else
            OnArchiveProgress(report->name, report->bytes);
        // Only now may the worker go on, after the controls have been updated.
        worker_->report_taken();
        break;
    }
    case archive_finish:
        OnArchiveFinish();
        break;
    case archive_cancel:
        OnArchiveCancel();
        break;
    case archive_failure:
        OnArchiveFailure();
        break;
    default:
        break;
    }
}

void CJobArchiveDialog::OnArchiveStart(uint64_t first, uint64_t total) {
    // An archive with a total of 0 keeps the range 0 to 255 set by on_init_dialog(), so the bar
    // and the percentage never work with an empty range.
    if (first < total) {
        lower_ = first;
        upper_ = total;
        position_ = first;
        show_bar();
    }
    controls().set_text(id_archive_name, get_last_component(path_));
    controls().set_text(id_location, path_);
    controls().set_text(id_content, L"");
}

// bytes is a step added to the position, not a new position. With an end of 1000 and a position of
// 900, a step of 300 stops at 1000 and shows 100 percent. Limiting the step to upper_ first also
// keeps the sum from overflowing.
void CJobArchiveDialog::OnArchiveProgress(const std::wstring& name, uint64_t bytes) {
    // A bar's step stops at its end.
    position_ = std::clamp<uint64_t>(position_ + std::min(bytes, upper_), lower_, upper_);
    show_bar();
    if (controls().get_text(id_content) != name)
        controls().set_text(id_content, name);
    const float percent = upper_ == 0 ? 0.0f : float(position_) / float(upper_) * 100.0f;
    const std::wstring text = progress_text(double(percent), position_, upper_);
    controls().set_text(id_progress, text);
    setWindowTitle(QString::fromStdWString(text));
}

void CJobArchiveDialog::OnArchiveFinish() {
    worker_->wait();
    // A step as long as the whole range fills the bar from any position, even if the reported
    // bytes fell short of the total.
    OnArchiveProgress(finished_text, upper_);
    set_ended();
}

void CJobArchiveDialog::OnArchiveFailure() {
    // Once the thread is joined, the archive's error text can no longer change while it is read.
    worker_->wait();
    failed_ = true;
    position_ = lower_;
    show_bar();
    std::wstring text = archive_->get_error_text();
    if (text.empty())
        text = error_text;
    controls().set_text(id_content, text);
    controls().set_text(id_location, text);
    const std::wstring progress = progress_text(0.0, 0, 0);
    setWindowTitle(QString::fromStdWString(progress));
    controls().set_text(id_progress, progress);
    set_ended();
}

void CJobArchiveDialog::OnArchiveCancel() {
    worker_->wait();
    destroy_window();
}

// Swaps the buttons for both a finished and a failed run: Cancel has nothing left to stop, and OK
// closes the window or completes the import.
void CJobArchiveDialog::set_ended() {
    controls().enable(ui::id_ok, true);
    controls().enable(ui::id_cancel, false);
    if (auto* cancel = qobject_cast<QPushButton*>(controls().control(ui::id_cancel)))
        cancel->setDefault(false);
    if (auto* ok = qobject_cast<QPushButton*>(controls().control(ui::id_ok))) {
        ok->setDefault(true);
        ok->setFocus();
    }
}

void CJobArchiveDialog::show_bar() {
    // A QProgressBar counts in int: the range is shifted down until it fits.
    bar_shift_ = 0;
    // For an end of 5368709120 the shift becomes 2, giving 1342177280, which fits. Start, end and
    // position use the same shift, so the proportion shown stays right.
    while ((upper_ >> bar_shift_) > uint64_t(INT_MAX))
        ++bar_shift_;
    bar_->setRange(int(lower_ >> bar_shift_), int(upper_ >> bar_shift_));
    bar_->setValue(int(position_ >> bar_shift_));
}

// Only asks the worker to stop. If it finishes before its next progress call, the run ends as
// finished and the window stays open for OK.
void CJobArchiveDialog::on_cancel() {
    // Until the worker has ended; the window stays until it says it stopped.
    if (worker_ && worker_->is_running())
        worker_->cancel();
}

void CJobArchiveDialog::on_ok() {
    if (worker_ && worker_->is_running())
        return; // OK is there only at the end
    // A failed run or an export has no job to bring in, so OK just closes the window.
    if (failed_ || is_export()) {
        destroy_window();
        return;
    }
    completing_ = true;
    complete_import();
    completing_ = false;
    destroy_window();
}

// Runs after a successful import. The restored job belongs to this function and is dropped on
// every early return; what remains is the entry added to the Job Log or the copy put in the Job
// List.
void CJobArchiveDialog::complete_import() {
    hide();
    const std::unique_ptr<Job> job = archive_->get_job();
    if (job == nullptr)
        return;
    const bool pages_present = job->reprintable && job->all_files_exist();
    // Pages whose settings do not validate no longer count as reprintable, so below they cannot
    // make the job printable on their own.
    if (pages_present && !JobSettings::validate(job->settings, nullptr, false))
        job->reprintable = false;
    if (!print_after_import_) {
        job->set_id(0);
        JobLog* log = dynamic_cast<JobLog*>(get_job_log());
        if (log == nullptr) {
            log_missing_list(L"Job Log");
            return;
        }
        try {
            log->add_job(*job);
        } catch (const osl_exception& e) {
            log_error_line(e.what());
        }
        return;
    }
    // The restored original counts as the job's input when it is there.
    job->spool_present = job->spool_file_exists();
    const bool input_present = job->refresh_spool_present();
    // A fast reprint can use the restored pages or the original input; any other print needs the
    // input, because the pages are made anew.
    const bool printable = fast_reprint_
                               ? (job->reprintable && job->all_files_exist()) || input_present
                               : input_present;
    if (!printable) {
        ui::message_box(nullptr, nothing_to_print_text, L"",
                        {ui::Buttons::ok, ui::Icon::warning, 0});
        return;
    }
    JobSettings settings = job->settings;
    prepare_reprint_settings(settings);
    // A standard size is fed from whatever tray holds it.
    if (!is_custom_page_size(settings.page_size))
        settings.set_input_slot(L"");
    // Set before the settings dialog opens, so the operator starts from the prepared values. If
    // the dialog is not accepted, nothing is queued.
    job->set_settings(settings);
    if (!run_print_file || !run_print_file(this, *job, fast_reprint_))
        return;
    std::unique_ptr<Job> queued;
    if (fast_reprint_) {
        queued = Job::clone_for_reprint(*job);
    } else {
        job->settings.set_page_size(reprocess_page_size(job->settings.page_size));
        queued = Job::clone_with_new_files(*job);
    }
    JobList* list = get_the_job_list();
    if (list == nullptr) {
        log_missing_list(L"Job List");
        return;
    }
    if (queued == nullptr)
        return;
    queued->set_user_name(HalvionPrefs::get_user_name());
    list->add_and_save(std::move(queued));
}

// Called from this window's own handlers, so the delete is deferred until they have returned. The
// flag makes a second call harmless.
void CJobArchiveDialog::destroy_window() {
    if (destroying_)
        return;
    destroying_ = true;
    hide();
    deleteLater();
}
