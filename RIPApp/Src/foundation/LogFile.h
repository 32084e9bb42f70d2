#pragma once
// LogFile: an append-only text file of lines with an in-memory index of where
// each line starts, so a log window can show any line without reading the
// whole file. The system log and the job log are the two logs of the server.
//
// File: UTF-16LE units, no byte-order mark; each line is its text, then CR and
// LF. A line's text never holds CR or LF: add_line puts a blank in place of
// each.
//
// Invariant: every index record is one whole line of the file, and the file
// ends with a line end. Opening indexes lines of any length and completes a
// damaged tail (an odd last byte gets its zero high byte, a last line without
// its end gets CR LF), keeping every byte already written. add_line indexes a
// line only once all of it is in the file; a failed write is cut off again.
//
// Thread safety: every operation takes the log's lock, so server threads and
// the user interface may use one log at once. Listeners are told while the
// lock is held; they must only post (a window destination, a queue with
// room). The date and time formats never change after creation, so the time
// texts need no lock.
//
// Listeners are plain pointers, not referenced: whoever adds one removes it
// with remove_listeners before it goes away. Each message put into a listener
// is the listener's (LogMessages.h holds the message classes).

#include "foundation/CriticalSection.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class IMessageDest;
class LogFileHandle;

class LogFile {
public:
    class AddMessage;
    class ClearMessage;

    static constexpr int32_t system_log_kind = 0;
    static constexpr int32_t job_log_kind = 1;
    // Time texts hold at most this many characters.
    static constexpr size_t max_time_text = 31;

    // Opens the file at path for reading and writing, creating it when it is
    // missing, and indexes its lines. kind is carried by the log messages so
    // the user interface knows which log changed. The date and time formats
    // are read from the catalogue now. A file that cannot be opened, read or
    // completed raises osl_runtime_error (catalogue text 452: the path and the
    // error number).
    LogFile(const std::wstring& path, int32_t kind);
    virtual ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends a line, written through at once, and tells every listener with
    // an AddMessage. False, with nothing indexed, written or told, when the
    // file could not take the whole line.
    virtual bool add_line(const std::wstring& text);
    // Copies line i, cut to capacity - 1 characters, into buffer and ends it
    // with a zero. osl_logic_error when i is not a line (text 455), when the
    // file gives less than the line (text 453), or when there is no room for
    // the terminator.
    virtual void get_line(int32_t i, wchar_t* buffer, int32_t capacity);
    // Empties the file and the index and tells every listener with a
    // ClearMessage. When the file cannot be emptied, osl_runtime_error (text
    // 454) and the log stays as it was, still usable.
    virtual void clear();

    void add_message_dest(IMessageDest* destination);
    void remove_listeners();

    int32_t line_count();
    // Characters of line i without its line end; osl_logic_error (text 456)
    // when i is not a line.
    int32_t line_length(int32_t i);

    // The first two pieces of line i split at tabs and line feeds (a run of
    // them counts as one, those at the start are skipped): a system log line
    // gives its time text and its message. An empty line leaves both as they
    // were; a line that cannot be read empties both.
    void get_entry(int32_t i, std::wstring& time_out, std::wstring& message_out);

    // Exports the log as narrow text under the thread's locale: per line the
    // time, a tab and the message of get_entry, then CR LF. A character the
    // locale cannot represent becomes "?". The file is saved whole through
    // its ".tmp" file (platform/AtomicSave.h); false, with path untouched,
    // when that fails.
    bool save_as(const std::wstring& path);

    // Local time as date format, a blank and time format; " " for 0.
    std::wstring format_time(std::time_t t) const;
    // Local time as date format, a tab and time format; " \t " for 0.
    std::wstring format_time_tab(std::time_t t) const;
    // The text, or " " when it is empty (the job log's columns).
    static std::wstring blank_if_empty(const std::wstring& text);

    int32_t get_kind() const { return kind_; }
    const std::wstring& get_path() const { return path_; }

private:
    struct LineRecord {
        int64_t position; // byte offset of the line's first unit
        uint32_t units;   // UTF-16 units without the line end
        int32_t chars;    // characters (a surrogate pair is one)
    };

    void open_and_index();
    // Under the lock: the line's first max_chars characters.
    std::wstring read_line(int32_t i, size_t max_chars);
    // Under the lock.
    bool has_line(int32_t i) const;
    void tell_listeners_added(int32_t index);
    void tell_listeners_cleared();
    // Under the lock: the export's narrow bytes.
    std::string export_text();
    std::wstring format_local(std::time_t t, const std::wstring& format,
                              const wchar_t* fallback) const;

    const std::wstring date_format_;
    const std::wstring time_format_;
    const int32_t kind_;
    const std::wstring path_;

    CriticalSection lock_; // guards everything below
    std::unique_ptr<LogFileHandle> file_;
    std::vector<LineRecord> lines_;
    std::vector<IMessageDest*> listeners_;
};
