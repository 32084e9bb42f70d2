/*
 * Runs a press's jobs and reports on them. BeginJob fills open_, a successful OutputPage files one
 * page and raises its count, and EndJob empties open_, moving the job to printing_ when status
 * polls or the job failure mode have yet to be played out. GetJobStatus then counts the polls down
 * and erases the entry with its final answer. error_ keeps the last failure for GetStatus until
 * BeginJob or Reset clears it. One mutex guards this state, and the private helpers that change it
 * expect the lock to be held already.
 */
#include "PressPrinter.h"

#include "PageCopy.h"
#include "PageFiling.h"
#include "PluginKit.h"
#include "PressJournal.h"

#include "core/contract/IHvJobInfo.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace virtual_press {

namespace {

namespace fs = std::filesystem;
using plugin_kit::copy_text;
using plugin_kit::same_name;

// A sample count other than 1 or 3 is named CMYK.
const char* colour_of(int32_t samples) {
    return samples == 1 ? "grey" : samples == 3 ? "RGB" : "CMYK";
}

} // namespace

PressPrinter::PressPrinter(const PressModel& model, Settings settings)
    : model_(model), settings_(std::move(settings)) {
    IsConfigured(); // makes the output folder, so the journal has a place
}

std::string PressPrinter::folder_utf8() const {
    return plugin_kit::to_utf8(settings_.output_folder);
}

// Called with the lock held.
void PressPrinter::note(const std::string& call) {
    journal(folder_utf8(), call);
}

// Called with the lock held.
void PressPrinter::abandon_open_job(const char* why) {
    // Runs even when no job is open, so that a leftover streamed page goes too.
    drop_streamed_page(why);
    if (!open_)
        return;
    note(fmt::format("{}: job {} abandoned after {} pages", why, open_->id, open_->pages));
    open_.reset();
}

void PressPrinter::GetName(wchar_t* buffer, int32_t capacity) {
    copy_text(std::wstring(L"Virtual ") + model_.press_name, buffer, capacity);
}

void PressPrinter::GetTypeName(wchar_t* buffer, int32_t capacity) {
    copy_text(model_.type_name, buffer, capacity);
}

void PressPrinter::GetModelName(wchar_t* buffer, int32_t capacity) {
    copy_text(model_.press_name, buffer, capacity);
}

int32_t PressPrinter::GetFeature(int32_t id) {
    std::lock_guard lock(mutex_);
    // The two page counts are running totals kept in the settings, so SaveSettings stores them
    // with the rest; other ids are looked up in the model's constant table.
    if (id == HvCMYKPageCount)
        return settings_.cmyk_pages;
    if (id == HvGrayPageCount)
        return settings_.gray_pages;
    return model_.feature(id);
}

void PressPrinter::SaveSettings(IHvArchive& archive) {
    std::lock_guard lock(mutex_);
    write_settings(archive, settings_);
}

void PressPrinter::LoadSettings(IHvArchive& archive) {
    Settings read;
    {
        std::lock_guard lock(mutex_);
        // Reading starts from a copy of the present settings, so a value that read_settings leaves
        // alone keeps its present state, and a failed read cannot leave settings_ half changed.
        read = settings_;
    }
    const bool readable = read_settings(archive, read);
    std::lock_guard lock(mutex_);
    if (readable)
        settings_ = read;
    else
        note("LoadSettings: the stored settings could not be read; the press keeps its own");
}

bool PressPrinter::IsConfigured() {
    std::wstring folder;
    {
        std::lock_guard lock(mutex_);
        // The folder's name is copied out so that the disk is not touched under the lock, which
        // would hold up status calls on a slow folder.
        folder = settings_.output_folder;
    }
    if (folder.empty())
        return false;
    const fs::path path(plugin_kit::to_utf8(folder));
    std::error_code error;
    // The error is not looked at here, because the directory test below decides: it fails just as
    // well when the folder could not be made.
    fs::create_directories(path, error);
    return fs::is_directory(path, error) && ::access(path.c_str(), W_OK) == 0;
}

int32_t PressPrinter::IsBusy() {
    std::lock_guard lock(mutex_);
    // Only a job still taking pages counts as busy. Jobs in printing_ do not, so the next one can
    // begin while they are reported as printing.
    return open_ ? 1 : 0;
}

int32_t PressPrinter::GetStatus(wchar_t* buffer, int32_t capacity) {
    std::lock_guard lock(mutex_);
    std::wstring text;
    int32_t code = 0;
    // The first match wins: a failure mode hides a page's error, which hides the open job, which
    // hides the jobs in printing_. The last three branches leave the code at 0.
    if (settings_.failure == Failure::output) {
        text = L"The press is out of order (failure mode: page output).";
        code = 3;
    } else if (settings_.failure == Failure::job) {
        text = L"The press fails every job it prints (failure mode: jobs).";
        code = 3;
    } else if (!error_.empty()) {
        text = error_;
        code = 3;
    } else if (open_) {
        text = fmt::format(L"Printing job {}: {} pages received.", open_->id, open_->pages);
        code = 5;
    } else if (!printing_.empty()) {
        // Every page of it is out: the press takes the next job while it
        // still reports this one printing, as it says it is not busy.
        text = fmt::format(L"Printing job {}.", printing_.begin()->first);
    } else if (settings_.output_folder.empty()) {
        text = L"Ready.";
    } else {
        // The press's paper tray, as far as a person looking for a proof is concerned.
        text = L"Ready; its proofs go to " + settings_.output_folder + L".";
    }
    copy_text(text, buffer, capacity);
    return code;
}

int32_t PressPrinter::GetJobStatus(int32_t job_id, int32_t* pages_printed) {
    std::lock_guard lock(mutex_);
    // A job still taking pages uses up no polls; its countdown starts after EndJob.
    if (open_ && open_->id == job_id) {
        *pages_printed = open_->pages;
        return output_printing;
    }
    const auto found = printing_.find(job_id);
    // This also meets a job whose final answer was given before, since that answer erases it.
    // pages_printed is left as the caller set it.
    if (found == printing_.end()) {
        note(fmt::format("GetJobStatus job {}: not on the press", job_id));
        return 2;
    }
    PrintingJob& job = found->second;
    *pages_printed = job.pages;
    // With polls_until_done at 2, the first two calls answer printing and the third gives the
    // final result; at 0 the first call already does.
    if (job.polls_left > 0) {
        --job.polls_left;
        note(fmt::format("GetJobStatus job {}: printing", job_id));
        return output_printing;
    }
    // The reference job is dead after this, so the lines below take the count from pages_printed.
    printing_.erase(found);
    if (settings_.failure == Failure::job) {
        note(fmt::format("GetJobStatus job {}: failed", job_id));
        return 1;
    }
    note(fmt::format("GetJobStatus job {}: printed, {} pages", job_id, *pages_printed));
    return output_done;
}

int32_t PressPrinter::StopJob(int32_t job_id, int32_t* pages_printed) {
    std::lock_guard lock(mutex_);
    if (open_ && open_->id == job_id) {
        *pages_printed = open_->pages;
        // This empties open_, so the page count has to be copied out before it.
        abandon_open_job("StopJob");
        return 0;
    }
    const auto found = printing_.find(job_id);
    // A job that is not found, finished or never seen, is answered as printed, and pages_printed
    // is left alone.
    if (found == printing_.end()) {
        note(fmt::format("StopJob job {}: printed already", job_id));
        return output_done;
    }
    *pages_printed = found->second.pages;
    printing_.erase(found);
    note(fmt::format("StopJob job {}: stopped after {} pages", job_id, *pages_printed));
    return 0;
}

void PressPrinter::Reset() {
    std::lock_guard lock(mutex_);
    note("Reset");
    abandon_open_job("Reset");
    // Clearing the error lets GetStatus leave code 3, unless a failure mode is set. The two Stop
    // methods keep the error, and none of the three touches the jobs in printing_.
    error_.clear();
}

void PressPrinter::Stop(int32_t) {
    std::lock_guard lock(mutex_);
    note("Stop");
    abandon_open_job("Stop");
}

void PressPrinter::SetDumpFile(const char* path) {
    std::lock_guard lock(mutex_);
    note(std::string("SetDumpFile ") + (path != nullptr ? path : ""));
}

void PressPrinter::SetTimeout(int32_t seconds) {
    std::lock_guard lock(mutex_);
    timeout_ = seconds;
    note(fmt::format("SetTimeout {} s", seconds));
}

int32_t PressPrinter::BeginJob(IHvJobInfo* job, const wchar_t* input_slot) {
    // A null job is taken as job 0 and stays one-sided.
    const int32_t job_id = job != nullptr ? job->GetJobId() : 0;
    const std::string slot = plugin_kit::to_utf8(input_slot != nullptr ? input_slot : L"");
    std::lock_guard lock(mutex_);
    // A job still open here never got its EndJob. It is dropped before the checks below, so a
    // refused BeginJob leaves no job open.
    abandon_open_job("BeginJob");
    if (settings_.failure == Failure::output) {
        note(fmt::format("BeginJob job {}, tray {}: refused (failure mode)", job_id, slot));
        return output_error;
    }
    std::error_code error;
    // A folder that already exists is no error; this makes one that has gone missing since the
    // press was set up.
    fs::create_directories(folder_utf8(), error);
    if (error) {
        error_ = L"The output folder " + settings_.output_folder + L" cannot be made: " +
                 plugin_kit::from_utf8(error.message());
        return output_error;
    }
    error_.clear();
    Duplexing duplexing;
    if (job != nullptr) {
        duplexing.mode = job->GetDuplexing();
        // Without a range the first page stays 1. For a range starting at page 3, page 3 becomes a
        // front and page 4 a back.
        if (job->GetPageRangeFlag())
            duplexing.first_page = job->GetFirstPage();
    }
    open_ = OpenJob{job_id, 0, duplexing};
    note(fmt::format("BeginJob job {}, tray {}{}", job_id, slot, duplexing_note(duplexing)));
    return output_done;
}

int32_t PressPrinter::OutputPage(IHvPage* page, int32_t page_number, int32_t* printed,
                                 IHvProgress* progress) {
    std::wstring folder;
    int32_t job_id = 0;
    std::string side;
    {
        std::lock_guard lock(mutex_);
        if (!open_ || page == nullptr) {
            error_ = L"A page came outside a job.";
            note(fmt::format("OutputPage page {}: no job is open", page_number));
            return output_error;
        }
        // These are copied under the lock because Stop, EndJob or LoadSettings may change the
        // originals while the page is being written.
        folder = settings_.output_folder;
        job_id = open_->id;
        side = side_of(open_->duplexing, page_number);
    }
    // The file is written without the lock, so that the status can be asked
    // meanwhile.
    std::wstring filed;
    PageFormat format;
    std::string failure;
    try {
        // The PageFile lives only inside the try, so an exception from the copy or the filing
        // destroys it and removes the unfiled file before the failure is noted.
        PageFile file(folder, job_id, page_number, side);
        format = copy_page(*page, progress, file);
        // Filing waits until copy_page has returned, since the writer must have finished with the
        // file before it is flushed and moved.
        filed = file.file();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    std::lock_guard lock(mutex_);
    if (!failure.empty()) {
        fail_page("OutputPage", job_id, page_number, failure);
        return output_error;
    }
    // This also raises the running totals: one for grey pages, the other shared by RGB and CMYK.
    record_page("OutputPage", job_id, page_number, side, format, filed, printed);
    return output_done;
}

// Called with the lock held.
void PressPrinter::record_page(const char* call, int32_t job_id, int32_t page_number,
                               const std::string& side, const PageFormat& format,
                               const std::wstring& filed, int32_t* printed) {
    (format.samples == 1 ? settings_.gray_pages : settings_.cmyk_pages) += 1;
    const std::string name = fs::path(plugin_kit::to_utf8(filed)).filename().string();
    note(fmt::format("{} job {} page {}{}: {} ({} {} x {}, {} x {} dpi)", call, job_id, page_number,
                     side.empty() ? "" : ", " + side, name, colour_of(format.samples), format.width,
                     format.height, format.x_dpi, format.y_dpi));
    // The job may have been ended or replaced while its page was written without the lock. The
    // page is then still filed and noted, but no job's count rises and printed is left alone.
    if (open_ && open_->id == job_id)
        *printed = ++open_->pages;
}

// Called with the lock held.
void PressPrinter::fail_page(const char* call, int32_t job_id, int32_t page_number,
                             const std::string& failure) {
    // The job stays open with its count unchanged, so later pages can still print, yet their
    // success does not clear this error.
    error_ = L"Page " + std::to_wstring(page_number) + L" of job " + std::to_wstring(job_id) +
             L" could not be printed: " + plugin_kit::from_utf8(failure);
    note(fmt::format("{} job {} page {}: {}", call, job_id, page_number, failure));
}

int32_t PressPrinter::EndJob(int32_t* printed) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        *printed = 0;
        return output_done;
    }
    // A streamed page that never got its EndPage is dropped here and is not part of the count.
    drop_streamed_page("EndJob");
    const OpenJob job = *open_;
    open_.reset();
    *printed = job.pages;
    note(fmt::format("EndJob job {}: {} pages", job.id, job.pages));
    // With no polls and no failure mode the job is done at once and never enters printing_, so a
    // later GetJobStatus answers 2. In the job failure mode it is entered even with no polls,
    // because GetJobStatus has to deliver the failure.
    if (settings_.polls_until_done == 0 && settings_.failure == Failure::none)
        return output_done;
    // An entry left under the same job number is replaced, with a fresh count and fresh polls.
    printing_[job.id] = PrintingJob{job.pages, settings_.polls_until_done};
    return output_printing;
}

int32_t PressPrinter::Stop(int32_t* printed) {
    std::lock_guard lock(mutex_);
    *printed = open_ ? open_->pages : 0;
    note("Stop (page output)");
    // The count above is read before this call, which empties open_.
    abandon_open_job("Stop");
    return output_done;
}

int32_t PressPrinter::GetPrintedPages(int32_t* printed) {
    std::lock_guard lock(mutex_);
    *printed = open_ ? open_->pages : 0;
    return output_done;
}

void PressPrinter::GetAlignmentInfo(const wchar_t*, wchar_t* text_a, int32_t capacity_a,
                                    bool* flag_a, wchar_t* text_b, int32_t capacity_b, bool* flag_b,
                                    bool* flag_c, bool* flag_d, bool*) {
    copy_text(std::wstring(), text_a, capacity_a);
    copy_text(std::wstring(), text_b, capacity_b);
    // A null pointer among these four flags is skipped.
    for (bool* flag : {flag_a, flag_b, flag_c, flag_d})
        if (flag != nullptr)
            *flag = false;
}

bool PressPrinter::SetPageAlignment(const wchar_t* tray, const wchar_t* media,
                                    const wchar_t* page_size, int32_t front_x, int32_t front_y,
                                    int32_t back_x, int32_t back_y, int32_t time_stamp) {
    // Null texts are noted as empty ones.
    const auto utf8 = [](const wchar_t* text) {
        return plugin_kit::to_utf8(text != nullptr ? text : L"");
    };
    std::lock_guard lock(mutex_);
    // The offsets go no further than the journal line; nothing here keeps them for later pages.
    note(fmt::format("SetPageAlignment {} {} {}: front {} {}, back {} {}, time {}", utf8(tray),
                     utf8(media), utf8(page_size), front_x, front_y, back_x, back_y, time_stamp));
    return true;
}

int32_t PressPrinter::ShowSettingsDialog(HvWindow) {
    std::lock_guard lock(mutex_);
    note("ShowSettingsDialog: the press has no dialog of its own");
    return 0;
}

} // namespace virtual_press
