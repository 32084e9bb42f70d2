/*
 * Turns the command line into a page path, a language, the job's page names and a shown index that
 * fits them, and builds the full paths from the names.
 */
#include "PreviewerArguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace {

bool is_option(const std::string& argument, char letter) {
    // The size check also makes substr(2) valid for the callers: a bare "/L" gives an empty
    // language.
    return argument.size() >= 2 && argument[0] == '/' &&
           std::tolower(static_cast<unsigned char>(argument[1])) == letter;
}

} // namespace

std::vector<std::string> PreviewerArguments::page_paths() const {
    if (page_names.empty())
        return {page_path};
    const std::filesystem::path folder = std::filesystem::path(page_path).parent_path();
    std::vector<std::string> paths;
    // Only the last part of a name counts: with the page /jobs/p1 the name x/p2 gives /jobs/p2.
    for (const std::string& name : page_names)
        paths.push_back((folder / std::filesystem::path(name).filename()).string());
    return paths;
}

std::optional<PreviewerArguments> read_previewer_arguments(int argc, const char* const* argv) {
    if (argc < 2 || argv[argc - 1][0] == '\0')
        return std::nullopt;
    PreviewerArguments arguments;
    arguments.page_path = argv[argc - 1];
    for (int i = 1; i < argc - 1; ++i) {
        const std::string argument = argv[i];
        if (is_option(argument, 'l')) {
            arguments.language = argument.substr(2);
        } else if (is_option(argument, 'v')) {
            arguments.page_names.push_back(argument.substr(2));
        } else if (is_option(argument, 'n')) {
            int shown = 0;
            const char* first = argument.data() + 2;
            const char* last = argument.data() + argument.size();
            if (std::from_chars(first, last, shown).ec == std::errc{})
                arguments.shown = shown;
        }
    }
    // At least one page is counted, so clamp's upper bound never falls below 0. Three names and
    // /N7 give index 2; no names give 0.
    const int count = std::max<int>(1, static_cast<int>(arguments.page_names.size()));
    arguments.shown = std::clamp(arguments.shown, 0, count - 1);
    return arguments;
}
