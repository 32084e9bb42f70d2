/*
 * Creates a page's file under a temporary name, lends its descriptor to one writer and then
 * commits it to the first free page name. The constructor opens the save, take_descriptor gives
 * the writer a duplicate, and file() must wait until that writer is done. path_ follows the file
 * from its temporary name to its final one.
 */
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

namespace virtual_press {

namespace {

constexpr int max_copies_of_a_name = 9999;

// A part of a temporary name that no other process (press) picks: the
// process id, a draw made once per process and a count of the names made.
std::string unique_suffix() {
    // Both statics are set up once, even when threads race here; the count then tells apart the
    // names made within one process.
    static const uint64_t draw = std::random_device{}();
    static std::atomic<uint64_t> count{0};
    return fmt::format("{}-{:x}-{}", getpid(), draw, count.fetch_add(1));
}

[[noreturn]] void fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

} // namespace

PageFile::PageFile(const std::wstring& folder, int32_t job_id, int32_t page_number,
                   const std::string& side)
    : base_(plugin_kit::to_utf8(
          fmt::format(L"{}/Job {:08d} page {:03d}{}", folder, job_id, page_number,
                      side.empty() ? std::wstring() : L" " + plugin_kit::from_utf8(side)))) {
    platform::SaveRules rules;
    rules.replace = false;
    rules.temporary = plugin_kit::to_utf8(fmt::format(L"{}/.Job {:08d} page {:03d}.tif.", folder,
                                                      job_id, page_number)) +
                      unique_suffix();
    if (const int error = save_.open(base_ + ".tif", rules))
        fail("The page file could not be created (" + rules.temporary + ")", error);
    path_ = rules.temporary;
}

int PageFile::take_descriptor() {
    if (taken_ || !save_.is_open())
        return -1;
    taken_ = true;
    // The duplicate can be closed on its own, so the writer's close leaves save_ with a descriptor
    // for the commit.
    return ::fcntl(save_.descriptor(), F_DUPFD_CLOEXEC, 0);
}

std::wstring PageFile::file() {
    const auto name_of = [this](int copy) {
        return copy == 1 ? base_ + ".tif" : fmt::format("{} ({}).tif", base_, copy);
    };
    std::string filed;
    const int error = save_.commit_to_free_name(name_of, max_copies_of_a_name, filed);
    if (error == EEXIST)
        throw std::runtime_error("The output folder holds too many copies of the page");
    // An error with no name filled in means the file was never moved; with a name, the move worked
    // and only the flush after it failed.
    if (error != 0 && filed.empty())
        fail("The page file could not be put in the output folder", error);
    if (error != 0)
        fail("The output folder could not be flushed to disk", error);
    path_ = filed;
    return plugin_kit::from_utf8(filed);
}

} // namespace virtual_press
