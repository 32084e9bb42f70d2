// The job archive as a whole: the job's directory, the rebuilt job, the
// export and import walks over the stored files, and closing.
#include "jobs/CJobArchive.h"

#include "core/HalvionPrefs.h"
#include "foundation/FileUtilities.h"
#include "foundation/MemArchive.h"
#include "foundation/PathNames.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/JobArchiveTags_private.h"

#include <fmt/format.h>
#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <algorithm>

using namespace job_archive_tags;

namespace {

constexpr uint32_t imported_text = 267;
constexpr uint32_t no_error_text = 275;
constexpr uint32_t format_version = 1;
// The longest name a restored file may be given.
constexpr size_t entry_name_limit = 259;

// Without preferences the number is 0, and restored names then begin with "00000000$".
int32_t next_archive_number() {
    return the_prefs != nullptr ? the_prefs->get_job_archive_list_key() : 0;
}

} // namespace

CJobArchive::CJobArchive(const std::wstring& path, const Job& job, bool include_original,
                         bool include_intermediate)
    : path_(path), reading_(false), include_original_(include_original),
      include_intermediate_(include_intermediate), archive_number_(next_archive_number()) {
    // A container failure does not leave the constructor as an exception; it is kept in failed_,
    // so callers must ask is_ok.
    create(job);
}

CJobArchive::CJobArchive(const std::wstring& path)
    : path_(path), reading_(true), archive_number_(next_archive_number()) {
    open();
}

CJobArchive::~CJobArchive() {
    try {
        close();
    } catch (...) {
        // close removes what it cannot finish; nothing is left to report to.
    }
}

void CJobArchive::create(const Job& job) {
    // The archive works on its own copy, so the change of source kind below does not touch the
    // caller's job.
    job_ = std::make_unique<Job>(job);
    job_->set_source_kind(Job::source_recreated);
    const Outcome outcome = guarded([&] {
        syntax_.open(path_, false);
        CJobArchiveSyntax::CDirectory* directory = syntax_.first_directory();
        directory->set_u32(tag_version, format_version);
        directory->set_bool(tag_has_original, include_original_);
        directory->set_bool(tag_has_intermediate, include_intermediate_);
        // Other servers read the record: the portable form.
        MemArchive record;
        job_->write(record, SettingsForm::portable);
        MemArchive::Block block;
        uint32_t length = 0;
        record.detach(block, length);
        directory->set_bytes(tag_job_record, block.get(), length);
        return Outcome::done;
    });
    if (outcome == Outcome::done) {
        open_ = true;
        return;
    }
    // open_ stays false on this path, so a later close, or the destructor, returns at once; the
    // container therefore has to be closed here.
    failed_ = true;
    // Nothing of a failed archive may stay behind.
    syntax_.set_failed();
    syntax_.close();
}

void CJobArchive::open() {
    const Outcome outcome = guarded([&] {
        syntax_.open(path_, true);
        CJobArchiveSyntax::CDirectory* directory = syntax_.first_directory();
        // Versions from 2 on are refused, without a text of their own. The
        // record's bytes lie in the file: a count beyond it is damage, found
        // before anything is allocated for it.
        const uint32_t length = directory->get_count(tag_job_record);
        if (directory->get_u32(tag_version) >= 2 || length == 0 || length > syntax_.get_file_size())
            return Outcome::failed;
        MemArchive::Block block(new uint8_t[length]);
        directory->get_bytes(tag_job_record, block.get(), length);
        MemArchive record(std::move(block), length);
        job_ = std::make_unique<Job>(record);
        // The job is cleaned inside the guarded step, so open_ is set only once the foreign paths
        // and counters are gone.
        prepare_rebuilt_job();
        include_original_ = directory->get_bool(tag_has_original);
        include_intermediate_ = directory->get_bool(tag_has_intermediate);
        return Outcome::done;
    });
    if (outcome == Outcome::done) {
        open_ = true;
        return;
    }
    // Dropping the job makes get_job answer null after a failed open, even when the record itself
    // could be read.
    failed_ = true;
    job_.reset();
    syntax_.close();
}

void CJobArchive::prepare_rebuilt_job() {
    Job& job = *job_;
    job.message_flag = false;
    job.pages_ripped = 0;
    job.printed_count = 0;
    job.printer_id = 0;
    job.spool_started = job.spool_ended = job.rip_started = job.rip_ended = 0;
    job.print_started = job.print_ended = 0;
    // The text is put in angle brackets unless it already starts with one: "Imported" becomes
    // "<Imported>", while "<Imported>" stays as it is.
    std::wstring archive_text = get_text(imported_text);
    if (archive_text.empty() || archive_text.front() != L'<')
        archive_text = L"<" + archive_text + L">";
    job.set_archive_path(archive_text);
    // Settings this server's printers cannot print make no reprint.
    if (!JobSettings::validate(job.settings, nullptr, false))
        job.reprintable = false;
    // The record's paths are the exporting server's: none is kept, and none
    // can be deleted by the state change, whatever source kind it claims.
    job.files.clear();
    job.owned_files.clear();
    job.spool_path.clear();
    job.set_source_kind(Job::source_recreated);
    job.set_state(job_state::done);
    // Set before a single file is restored; a failed close then walks restored_, which does no
    // harm while the list is empty.
    files_restored_ = true;
}

// Works in two passes: the first checks which files exist and adds up their sizes for the
// observer's begin, the second stores them. The options may be turned off in the first pass, so
// the second must test them again.
bool CJobArchive::add_job_files(CJobArchiveObserver* observer) {
    if (failed_)
        return fail(observer);
    std::vector<std::wstring> pages;
    job_->get_file_names(pages);
    uint64_t total = 0;
    try {
        CJobArchiveSyntax::CDirectory* directory = syntax_.first_directory();
        if (include_original_) {
            if (file_exists(job_->spool_path)) {
                // A negative size counts as 0; converted to unsigned as it is, -1 would become a
                // huge total.
                total += uint64_t(std::max<int64_t>(get_file_size64(job_->spool_path), 0));
            } else {
                include_original_ = false;
                // The flag written by create can still be corrected here, because directories stay
                // in memory until the container closes.
                directory->set_bool(tag_has_original, false);
            }
        }
        if (include_intermediate_) {
            for (const std::wstring& page : pages) {
                if (!file_exists(page)) {
                    // One missing page turns the option off for all pages, so the archive never
                    // holds part of the set by this route.
                    include_intermediate_ = false;
                    directory->set_bool(tag_has_intermediate, false);
                    break;
                }
                total += uint64_t(std::max<int64_t>(get_file_size64(page), 0));
            }
        }
    } catch (const CJobArchiveSyntaxException& error) {
        error_text_ = error.what();
        return fail(observer);
    }
    if (observer != nullptr && !observer->begin(total))
        return cancel(observer);
    if (include_original_ && !add_file(job_->spool_path, original_document, observer))
        return false;
    if (include_intermediate_)
        for (const std::wstring& page : pages)
            if (!add_file(page, intermediate_file, observer))
                return false;
    if (observer != nullptr)
        observer->done();
    return true;
}

bool CJobArchive::extract_job_files(CJobArchiveObserver* observer) {
    if (failed_)
        return fail(observer);
    uint64_t total = 0;
    try {
        // Directory 0 holds the job's record, so the stored files begin at index 1, here and in
        // the loop below.
        for (size_t i = 1; i < syntax_.directory_count(); ++i) {
            CJobArchiveSyntax::CDirectory* directory = syntax_.directory(i);
            // The count is asked first, so a directory without a length entry adds nothing instead
            // of being read for one.
            if (directory->get_count(tag_file_length) != 0)
                total += directory->get_u32(tag_file_length);
        }
    } catch (const CJobArchiveSyntaxException& error) {
        error_text_ = error.what();
        return fail(observer);
    }
    if (observer != nullptr && !observer->begin(total))
        return cancel(observer);
    // The first file that fails ends the import; what was restored before it stays listed in
    // restored_ until close.
    for (size_t i = 1; i < syntax_.directory_count(); ++i) {
        std::wstring path;
        uint32_t kind = 0;
        if (!extract_file(i, path, kind, observer))
            return false;
    }
    // A file of an unknown kind, or an original document a later entry took
    // the place of, would lie in this server's folders with no job to own it.
    remove_unused_restored_files();
    if (observer != nullptr)
        observer->done();
    return true;
}

// Callers get a copy of their own, which outlives the archive. After close there is no job left to
// copy, so it must be fetched before.
std::unique_ptr<Job> CJobArchive::get_job() const {
    return job_ != nullptr ? std::make_unique<Job>(*job_) : nullptr;
}

// close does not clear error_text_ or failed_, so the text can still be asked for after closing.
std::wstring CJobArchive::get_error_text() const {
    if (!error_text_.empty())
        return error_text_;
    return failed_ ? get_text(no_error_text) : std::wstring();
}

// Ends the archive either way: a failed import deletes its restored files, a failed export is
// discarded, and otherwise the container writes its directories. For an export this result
// matters, since the chain is written and put in place only here; the destructor drops it.
bool CJobArchive::close() {
    if (!open_)
        return false;
    // Cleared first, so a second call, such as the destructor's after an explicit close, does
    // nothing and returns false.
    open_ = false;
    if (failed_) {
        if (reading_ && files_restored_) {
            remove_restored_files();
        } else if (!reading_) {
            // The failed archive never replaces the file at its path.
            syntax_.set_failed();
            syntax_.close();
        }
    }
    job_.reset();
    try {
        // After a failed export this is the second close, on a container already reset.
        syntax_.close();
    } catch (const CJobArchiveSyntaxException& error) {
        error_text_ = error.what();
        // A container that cannot be finished turns an export that had gone well so far into a
        // failed one.
        failed_ = true;
    }
    return !failed_;
}

void CJobArchive::remove_restored_files() {
    for (const std::wstring& path : restored_)
        if (file_exists(path))
            delete_file(path);
    // With the list emptied, a repeated call has nothing to delete.
    restored_.clear();
}

void CJobArchive::remove_unused_restored_files() {
    const auto used = [this](const std::wstring& path) {
        return path == job_->spool_path ||
               std::any_of(job_->files.begin(), job_->files.end(),
                           [&path](const JobFileEntry& file) { return file.name == path; });
    };
    // Moves the paths the job names to the front and keeps their order. With a, b and c restored
    // and only a and c named by the job, b is deleted and the list ends as a, c.
    const auto unused = std::stable_partition(restored_.begin(), restored_.end(), used);
    for (auto it = unused; it != restored_.end(); ++it)
        if (file_exists(*it))
            delete_file(*it);
    restored_.erase(unused, restored_.end());
}

// The container's exception has to be caught before the general one, or its text would be lost.
// Other library failures give the same outcome but leave error_text_ as it was.
CJobArchive::Outcome CJobArchive::guarded(const std::function<Outcome()>& step) {
    try {
        return step();
    } catch (const CJobArchiveSyntaxException& error) {
        error_text_ = error.what();
    } catch (const osl_exception&) {
    }
    return Outcome::failed;
}

// A cancel sets failed_ just as an error does, so close clears up after both in the same way; only
// the observer's callback differs.
bool CJobArchive::conclude(Outcome outcome, CJobArchiveObserver* observer) {
    if (outcome == Outcome::done)
        return true;
    failed_ = true;
    if (observer != nullptr) {
        if (outcome == Outcome::cancelled)
            observer->cancelled();
        else
            observer->failed();
    }
    return false;
}

std::wstring CJobArchive::make_entry_name(const std::wstring& folder,
                                          const std::wstring& stored_name, int32_t archive_number) {
    std::wstring name = stored_name;
    // Only the position of the first dollar sign is tested, not that digits precede it. With
    // archive number 43, "00000042$page.hvf" loses nine characters and becomes
    // "00000043$page.hvf"; "a$b.hvf" has its sign at 1 and becomes "00000043$a$b.hvf".
    if (name.find(L'$') == 8)
        name.erase(0, 9);
    std::wstring entry = fmt::sprintf(L"%08d$%s", archive_number, name);
    // The limit covers the name without its folder. The cut falls at the end, so the number in
    // front survives and a long name may lose its extension.
    if (entry.size() > entry_name_limit)
        entry.resize(entry_name_limit);
    std::wstring path = folder;
    append_to_path(path, entry);
    return path;
}
