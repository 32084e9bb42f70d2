#include "HotFolderInput.h"

#include "HotFolderDialog.h"

#include "PluginKit.h"
#include "core/contract/IHvJobSourceSubmission.h"
#include "core/contract/IHvJobSubmission.h"
#include "core/contract/IHvSysServices.h"
#include "platform/FullIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace hot_folder {

namespace {

using plugin_kit::same_name;

std::string without_trailing_slash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// A path in folder for name that no file has yet: "name", then "name (2)"...
// The caller's create or rename must not replace, so a race just tries again.
std::string free_path(const std::string& folder, const std::string& name, int attempt) {
    if (attempt == 1)
        return folder + "/" + name;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    return folder + "/" + stem + " (" + std::to_string(attempt) + ")" + ext;
}

// Renames from to a free path in folder; the path taken, or "" with errno set.
std::string move_into(const std::string& from, const std::string& folder, const std::string& name) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string to = free_path(folder, name, attempt);
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return to;
        if (errno != EEXIST)
            return "";
    }
    errno = EEXIST;
    return "";
}

bool copy_file(int in, int to_fd) {
    if (lseek(in, 0, SEEK_SET) != 0)
        return false;
    char buffer[64 * 1024];
    for (size_t got = sizeof buffer; got == sizeof buffer;) {
        if (platform::read_fully(in, buffer, sizeof buffer, got) != 0 ||
            platform::write_fully(to_fd, buffer, got) != 0)
            return false;
    }
    return fsync(to_fd) == 0;
}

// Copies the file open on from to a new file in folder; the path made, or "".
std::string copy_into(int from, const std::string& folder, const std::string& name) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string to = free_path(folder, name, attempt);
        const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return "";
        }
        const bool good = copy_file(from, fd);
        close(fd);
        if (good)
            return to;
        unlink(to.c_str());
        return "";
    }
    return "";
}

// The same file system object: what was opened is what a name stands for.
bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Moves from into folder, by a copy and a removal when the two lie on
// different file systems; the path taken, or "" with errno set.
std::string move_across(const std::string& from, const std::string& folder,
                        const std::string& name) {
    std::string to = move_into(from, folder, name);
    if (to.empty() && errno == EXDEV) {
        const int in = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (in < 0)
            return "";
        to = copy_into(in, folder, name);
        close(in);
        if (!to.empty())
            unlink(from.c_str());
    }
    return to;
}

// A second name in folder for the file open on from, whose name is path, the
// file itself left where it is; a copy when the two lie on different file
// systems or the file system has no hard links. A link that turns out not to
// be the opened file (the name was given to another meanwhile) is taken back.
// The path made, or "" with errno set.
std::string link_into(const std::string& path, int from, const struct stat& opened,
                      const std::string& folder, const std::string& name) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string to = free_path(folder, name, attempt);
        if (link(path.c_str(), to.c_str()) == 0) {
            struct stat linked {};
            if (lstat(to.c_str(), &linked) == 0 && same_file(linked, opened))
                return to;
            unlink(to.c_str());
            errno = ESTALE;
            return "";
        }
        if (errno == EEXIST)
            continue;
        if (errno == EXDEV || errno == EPERM || errno == ENOTSUP)
            return copy_into(from, folder, name);
        return "";
    }
    errno = EEXIST;
    return "";
}

} // namespace

Input::Input(IHvJobSubmission* submission, IHvSysServices* services, Settings settings)
    : settings_(std::move(settings)), submission_(submission), services_(services) {
    if (submission_ != nullptr)
        submission_->AddRef();
    if (services_ != nullptr)
        services_->AddRef();
}

Input::~Input() {
    watcher_.stop();
    if (submission_ != nullptr)
        submission_->Release();
    if (services_ != nullptr)
        services_->Release();
}

int32_t Input::Start() {
    if (settings_.folder.empty() || submission_ == nullptr)
        return EINVAL;
    if (watcher_.is_running())
        return 0;
    return watcher_.start(
        without_trailing_slash(to_utf8(settings_.folder)), settings_.settle_ms,
        [this](const std::string& name) { take(name); },
        [this](int error) {
            report(L"Hot folder " + settings_.name + L": " + settings_.folder +
                   (error == 0 ? std::wstring(L" was removed or unmounted")
                               : L" can no longer be watched: " + from_utf8(std::strerror(error))) +
                   L"; the hot folder has stopped.");
        });
}

bool Input::IsValid() {
    struct stat status {};
    return !settings_.folder.empty() && stat(to_utf8(settings_.folder).c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}

bool Input::ShowSettingsDialog(HvWindow parent, HvCheckCallback check) {
    return edit_settings(parent, settings_, check);
}

int32_t Input::ShowDialog(int32_t, HvWindow parent, HvCheckCallback check) {
    return edit_settings(parent, settings_, check) ? 1 : 0;
}

void Input::Close() {
    watcher_.stop();
    if (submission_ != nullptr)
        std::exchange(submission_, nullptr)->Release();
}

void Input::take(const std::string& name) {
    const std::string folder = without_trailing_slash(to_utf8(settings_.folder));
    const std::string source = folder + "/" + name;
    const std::string spool = without_trailing_slash(to_utf8(submission_->GetSpoolFolder()));

    // Only a regular file is a job: a link would print whatever it points
    // at, and opening a pipe or a device could wait for ever or do harm.
    struct stat named {};
    if (lstat(source.c_str(), &named) != 0)
        return;
    const int fd = S_ISREG(named.st_mode)
                       ? open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                       : -1;
    struct stat opened {};
    if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        !same_file(opened, named)) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        if (!S_ISREG(named.st_mode) || error == ELOOP)
            report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
                   L" is not a regular file (a link, a pipe or a device) and is not taken; it is "
                   L"left where it is.");
        else
            report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
                   L" could not be opened: " + from_utf8(std::strerror(error)));
        return;
    }
    // The file stays in the hot folder until its job is queued.
    const std::string spooled = settings_.remove_input ? link_into(source, fd, opened, spool, name)
                                                       : copy_into(fd, spool, name);
    const int spool_error = errno;
    close(fd);
    if (spooled.empty()) {
        report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
               L" could not be spooled: " + from_utf8(std::strerror(spool_error)));
        return;
    }
    int32_t job_id = 0;
    const std::wstring document = from_utf8(name);
    submit(job_id, from_utf8(spooled), document, opened);
    if (job_id == 0) {
        set_refused_aside(name, spooled);
        return;
    }
    if (settings_.remove_input) {
        unlink(source.c_str());
        return;
    }
    const std::string processed = folder + "/Processed";
    mkdir(processed.c_str(), 0775);
    if (move_into(source, processed, name).empty())
        report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
               L" could not be moved to its Processed folder.");
}

void Input::submit(int32_t& job_id, const std::wstring& spooled, const std::wstring& document,
                   const struct stat& opened) {
    // The job remembers the file it came from, so that a server stopped
    // before the file left the folder does not queue it again at its next
    // start. A link made into the spool folder changes the file's inode change
    // time, so that time tells files apart only where the file is copied.
    HvFileIdentity source;
    source.device = opened.st_dev;
    source.inode = opened.st_ino;
    source.size = opened.st_size;
    source.modified_ns = int64_t(opened.st_mtim.tv_sec) * 1'000'000'000 + opened.st_mtim.tv_nsec;
    if (!settings_.remove_input)
        source.changed_ns = int64_t(opened.st_ctim.tv_sec) * 1'000'000'000 + opened.st_ctim.tv_nsec;
    auto* with_source = static_cast<IHvJobSourceSubmission*>(
        submission_->QueryInterface(IHvJobSourceSubmission::interface_name_text));
    if (with_source == nullptr) {
        submission_->SubmitFile(&job_id, spooled.c_str(), true, document.c_str(), false);
        return;
    }
    with_source->SubmitSourceFile(&job_id, spooled.c_str(), true, document.c_str(), false, &source);
    with_source->Release();
}

void Input::set_refused_aside(const std::string& name, const std::string& spooled) {
    const std::string folder = without_trailing_slash(to_utf8(settings_.folder));
    const std::string source = folder + "/" + name;
    const std::string refused = folder + "/Refused";
    mkdir(refused.c_str(), 0775);
    // The user's file is still in the hot folder: the spooled one is ours.
    unlink(spooled.c_str());
    const std::string set_aside = move_across(source, refused, name);
    if (set_aside.empty()) {
        report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
               L" was refused and is left as " + from_utf8(source) + L": " +
               from_utf8(std::strerror(errno)));
        return;
    }
    report(L"Hot folder " + settings_.name + L": " + from_utf8(source) +
           L" was refused; it is kept as " + from_utf8(set_aside) + L".");
}

void Input::report(const std::wstring& text) {
    if (services_ != nullptr)
        services_->LogMessage(text.c_str());
}

} // namespace hot_folder
