/*
 * Judges a typed folder path in one walk from the root, and can make each level on the way.
 * ValidatePath runs CheckPath for the form first and runs it again with creation only if the
 * folder is missing and the user agrees. That order matters: with create set, names are checked
 * and folders made level by level, so a bad name deep in the path is met after its parents already
 * exist.
 */
#include "Win/views/PathCheck.h"

#include "foundation/TextCatalogue.h"
#include "platform/KernelPath.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr uint32_t text_create_folder = 459;
constexpr uint32_t text_bad_form = 460;
constexpr uint32_t text_not_creatable = 461;

bool is_folder(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    struct stat status;
    return kernel && ::stat(kernel->c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// EEXIST is let through because mkdir reports it for a file as well as for a folder; the closing
// is_folder tells the two apart.
bool make_folder(const std::wstring& path) {
    const auto kernel = platform::kernel_path(path);
    if (!kernel)
        return false;
    if (::mkdir(kernel->c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return is_folder(path);
}

// The null character needs its own search, since a wide literal converted to a string ends at its
// first null.
bool is_good_name(const std::wstring& name) {
    static const std::wstring edges = L" \t.";
    static const std::wstring forbidden = L"\"*:<>?\\|";
    return !name.empty() && edges.find(name.front()) == std::wstring::npos &&
           edges.find(name.back()) == std::wstring::npos &&
           name.find_first_of(forbidden) == std::wstring::npos &&
           name.find(L'\0') == std::wstring::npos;
}

} // namespace

PathCheck CheckPath(const std::wstring& path, bool create) {
    if (path.empty() || path.front() != L'/')
        return PathCheck::bad_form;
    // The root has no names, so the loop below would find an empty one and refuse it.
    if (path.size() == 1)
        return !create || is_folder(path) ? PathCheck::valid : PathCheck::not_creatable;
    size_t start = 1;
    while (true) {
        const size_t slash = path.find(L'/', start);
        const size_t end = slash == std::wstring::npos ? path.size() : slash;
        // Both "/a//b" and "/a/" yield an empty name here and so are bad form.
        if (!is_good_name(path.substr(start, end - start)))
            return PathCheck::bad_form;
        if (create && !make_folder(path.substr(0, end)))
            return PathCheck::not_creatable;
        if (slash == std::wstring::npos)
            return PathCheck::valid;
        start = slash + 1;
    }
}

bool ValidatePath(const std::wstring& path, const PathPrompts& prompts) {
    auto refuse = [&](PathCheck answer) {
        prompts.warn(
            format_text1(answer == PathCheck::bad_form ? text_bad_form : text_not_creatable, path));
        return false;
    };
    if (const PathCheck answer = CheckPath(path, false); answer != PathCheck::valid)
        return refuse(answer);
    if (!is_folder(path)) {
        if (!prompts.ask_to_create(format_text1(text_create_folder, path)))
            return false;
        if (const PathCheck answer = CheckPath(path, true); answer != PathCheck::valid)
            return refuse(answer);
    }
    return true;
}
