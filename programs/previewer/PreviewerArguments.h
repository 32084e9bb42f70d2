#pragma once
// The previewer's command line, as the server's preview window gives it:
//
//   Previewer /L<language> [/V<file name> ... /N<index>] <path of the page>
//
// /V names every page file of the job (names only; they lie in the page's
// folder) in page order and /N the shown one's index among them, from 0.
// Without /V the job has one page. The page's path is always the last
// argument, so a path beginning with "/v" or "/n" is never taken for an
// option. Options are recognised without case; others are ignored, so a
// newer server's options do not stop an older previewer.

#include <optional>
#include <string>
#include <vector>

struct PreviewerArguments {
    std::string language;
    std::vector<std::string> page_names;
    int shown = 0;
    std::string page_path;

    // The pages' full paths: the named ones in the page's folder, or the
    // page alone.
    std::vector<std::string> page_paths() const;
};

// Reads argv[1..]; none when no page path is given.
std::optional<PreviewerArguments> read_previewer_arguments(int argc, const char* const* argv);
