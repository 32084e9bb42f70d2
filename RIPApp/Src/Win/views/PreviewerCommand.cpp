/*
 * Builds the argument vector that starts the page previewer, with the program itself as its first
 * element. The page to show comes last with its full path, whereas the list of several files
 * carries bare names.
 */
#include "Win/views/PreviewerCommand.h"

#include "foundation/ProgramPaths.h"

namespace {

std::wstring file_name_of(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

std::wstring previewer_program_path() {
    std::wstring path;
    get_program_relative_path(path, L"Previewer/Previewer");
    return path;
}

std::vector<std::wstring> previewer_arguments(const std::wstring& program,
                                              const std::wstring& language,
                                              const std::vector<std::wstring>& files, int page) {
    std::vector<std::wstring> arguments{program, L"/L" + language};
    if (files.size() >= 2) {
        for (const std::wstring& file : files)
            arguments.push_back(L"/V" + file_name_of(file));
        // Pages count from 1 here but from 0 in this argument.
        arguments.push_back(L"/N" + std::to_wstring(page - 1));
    }
    // The checked at() throws for a page outside the files, page 0 included, as its index wraps to
    // a huge value.
    arguments.push_back(files.at(size_t(page - 1)));
    return arguments;
}
