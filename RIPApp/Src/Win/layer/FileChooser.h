#pragma once
// The file dialogs that ask for one file to read or to write: a filter in
// the server's "name|pattern|" pairs (FileFilter.h), the first pair chosen
// first, and for a file to write a proposed name and a question before an
// existing file is written over. A file to read must exist.
//
// User-interface thread only.

#include <functional>
#include <string>

class QWidget;

namespace ui {

struct FileQuestion {
    // A file to write, else one to read.
    bool save = false;
    std::wstring filter;
    std::wstring proposed_name;
};

// The path chosen, empty when the operator cancelled.
std::wstring choose_file(QWidget* owner, const FileQuestion& question);

// What answers the file dialogs in place of showing them: a test that plays
// the user. An empty handler (the default) shows them.
using FileChooser = std::function<std::wstring(QWidget* owner, const FileQuestion& question)>;
void set_file_chooser(FileChooser chooser);

} // namespace ui
