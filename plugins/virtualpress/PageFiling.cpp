#include "PageFiling.h"

#include "PluginKit.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace virtual_press {

namespace {

// Win32's "file exists", which a move onto a taken name answers.
constexpr uint32_t name_taken = 183;
constexpr int max_copies_of_a_name = 9999;
constexpr int max_name_attempts = 100;

// A part of a temporary name that no other process (press) picks: the
// process id, a draw made once per process and a count of the names made.
std::string unique_suffix() {
    static const uint64_t draw = std::random_device{}();
    static std::atomic<uint64_t> count{0};
    return fmt::format("{}-{:x}-{}", getpid(), draw, count.fetch_add(1));
}

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// A failure to flush the folder is no lost page on a file system that cannot
// flush one.
void flush_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool flushed = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    const int error = errno;
    ::close(fd);
    if (!flushed)
        fail("The output folder could not be flushed to disk", error);
}

} // namespace

PageFile::PageFile(const std::wstring& folder, int32_t job_id, int32_t page_number,
                   const std::string& side)
    : folder_(folder), job_id_(job_id), page_number_(page_number),
      side_(side.empty() ? std::wstring() : L" " + plugin_kit::from_utf8(side)) {
    const std::string base = plugin_kit::to_utf8(
        fmt::format(L"{}/.Job {:08d} page {:03d}.tif.", folder, job_id, page_number));
    for (int attempt = 0; attempt < max_name_attempts; ++attempt) {
        std::string path = base + unique_suffix();
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            path_ = std::move(path);
            return;
        }
        if (errno != EEXIST)
            fail("The page file could not be created (" + path + ")", errno);
    }
    fail("The page file could not be created in " + plugin_kit::to_utf8(folder), EEXIST);
}

PageFile::~PageFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!filed_ && !path_.empty())
        ::unlink(path_.c_str());
}

int PageFile::take_descriptor() {
    return std::exchange(fd_, -1);
}

std::wstring PageFile::file() {
    const std::wstring base =
        fmt::format(L"{}/Job {:08d} page {:03d}{}", folder_, job_id_, page_number_, side_);
    const std::wstring temporary = plugin_kit::from_utf8(path_);
    for (int copy = 1; copy <= max_copies_of_a_name; ++copy) {
        const std::wstring name =
            copy == 1 ? base + L".tif" : fmt::format(L"{} ({}).tif", base, copy);
        const uint32_t error = plugin_kit::move_file(temporary, name);
        if (error == name_taken)
            continue;
        if (error != 0)
            throw std::runtime_error("The page file could not be put in the output folder (error " +
                                     std::to_string(error) + ")");
        filed_ = true;
        path_ = plugin_kit::to_utf8(name);
        flush_folder(plugin_kit::to_utf8(folder_));
        return name;
    }
    throw std::runtime_error("The output folder holds too many copies of the page");
}

} // namespace virtual_press
