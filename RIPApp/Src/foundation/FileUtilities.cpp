/*
 * Wraps platform calls on a path and turns their error codes into a plain result, such as false,
 * -1 for a size or 0 for free space. Calls that need an open file use a local NativeFile, and
 * later steps run only when the earlier ones succeeded. Callers learn that something failed but
 * not why.
 */
#include "foundation/FileUtilities.h"

#include "foundation/PathNames.h"
#include "platform/DiskSpace.h"
#include "platform/FileOps.h"
#include "platform/FileOwner.h"
#include "platform/FileStatus.h"
#include "platform/NativeFile.h"
#include "platform/SymbolicLink.h"
#include "platform/Win32Error.h"

#include <limits>

namespace {

constexpr platform::FileShare share_all{true, true, false};

bool ok(uint32_t code) {
    return code == platform::ERROR_SUCCESS;
}

} // namespace

bool delete_file_in(const std::wstring& folder, const std::wstring& name) {
    std::wstring path = folder;
    append_to_path(path, name);
    return delete_file(path);
}

bool delete_file(const std::wstring& path) {
    return ok(platform::remove_file(path));
}

bool rename_file(const std::wstring& old_path, const std::wstring& new_path) {
    return ok(platform::move_file(old_path, new_path));
}

bool create_new_file(const std::wstring& path) {
    platform::NativeFile file;
    return ok(file.open(path, platform::Creation::create_new, {false, true}, {}));
}

bool touch_file(const std::wstring& path) {
    platform::NativeFile file;
    // open_existing keeps a missing file from being created by the touch.
    return ok(file.open(path, platform::Creation::open_existing, {false, true}, share_all)) &&
           ok(file.touch());
}

bool file_exists(const std::wstring& path) {
    platform::FileStatus status;
    return ok(platform::get_file_status(path, status));
}

int32_t get_file_size(const std::wstring& path) {
    const int64_t size = get_file_size64(path);
    // 2147483647 is still returned, one byte more gives -1, and the -1 of a failed get_file_size64
    // passes through the cast.
    return size > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(size);
}

int64_t get_file_size64(const std::wstring& path) {
    platform::NativeFile file;
    uint64_t size = 0;
    // The size is asked for only after a successful open; the last test keeps the cast below from
    // turning negative.
    if (!ok(file.open(path, platform::Creation::open_existing, {true, false}, share_all)) ||
        !ok(file.size(size)) || size > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return -1;
    return static_cast<int64_t>(size);
}

bool is_read_only(const std::wstring& path) {
    platform::FileStatus status;
    // A path whose status cannot be read answers false, the same as a writable file.
    return ok(platform::get_file_status(path, status)) && status.read_only;
}

namespace {

bool mark_hidden(const std::wstring& path, bool hidden) {
    platform::FileStatus status;
    return ok(platform::get_file_status(path, status)) &&
           ok(platform::set_hidden_mark(path, hidden));
}

} // namespace

bool set_hidden(const std::wstring& path) {
    return mark_hidden(path, true);
}

bool clear_hidden(const std::wstring& path) {
    return mark_hidden(path, false);
}

std::wstring get_file_owner(const std::wstring& path) {
    return platform::file_owner_name(path);
}

uint64_t free_disk_space(const std::wstring& path) {
    // An unknown amount and a full volume both come out as 0.
    return platform::available_disk_space(path).value_or(0);
}

uint64_t free_disk_space_mb(const std::wstring& path) {
    // The shift divides by 1048576: 3145727 bytes give 2.
    return free_disk_space(path) >> 20;
}

bool resolve_shortcut(std::wstring& path) {
    const auto target = platform::resolve_symbolic_link(path);
    if (!target)
        return false;
    path = *target;
    return true;
}
