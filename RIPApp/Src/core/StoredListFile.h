#pragma once
// Loading the stored lists (the job list, the job log's jobs, the input list,
// the printer list) from their Archive files and saving them, and what is
// made known of a list file that did not read whole, before the next save
// replaces it:
// - an item filed under an id that is not its own (ListManager::read keeps it
//   under its own) gets a system-log error line;
// - a file that held more than was loaded (records dropped, a count that does
//   not match, reading cut short, bytes after the last record) is copied as it
//   was beside itself, under a name that takes nothing's place ("jlist
//   damaged.dat", else "jlist damaged~00.dat", ...), with an error line naming
//   both; a file of no more than the byte-order word held nothing to keep. A
//   copy of the same bytes kept at an earlier start is named again instead
//   of being made anew.
// A list file that is not there yet (the first start) is no error: the list
// starts empty and its owner saves it, so that the file is there from then on.
// Raises nothing; any thread.

#include "foundation/ListManager.h"

#include <functional>
#include <string>

class Archive;

// The name the damaged file's copy takes, before a free one is looked for.
std::wstring damaged_list_copy_name(const std::wstring& path);

void report_stored_list(const std::wstring& path, const ListReadReport& report);

// Opens path for reading and lets read_body read what follows the byte-order
// word into the list (with ListManager::read, which fills the report). A
// failure ends the load with its text as a system-log error line; what was
// read stays. A file that opened is then reported as above. False, with
// nothing logged and nothing read, when there is no file at path.
bool load_stored_list(
    const std::wstring& path,
    const std::function<void(Archive& archive, ListReadReport& report)>& read_body);

// How a list saves its file: write_body writes what follows the byte-order
// word into an Archive, whose ".tmp" file then replaces the list file. A
// failed save leaves the previous file and the list goes on in memory; the
// first failure after a save that worked writes a system-log error line,
// catalogue text failure_text with the path and the failure's text, so that
// a full disk is seen once rather than at every change. Raises nothing. Not
// thread-safe: the owning list's lock serialises its saves.
class ListFileSaver {
public:
    explicit ListFileSaver(uint32_t failure_text) : failure_text_(failure_text) {}
    // True when the file was written whole.
    bool save(const std::wstring& path, const std::function<void(Archive& archive)>& write_body);

private:
    uint32_t failure_text_;
    bool failing_ = false;
};
