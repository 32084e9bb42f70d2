// LogFile: lines written through, indexed, read back by number after the log
// is opened again, damaged files, clearing, export and the listeners.
#include "foundation/LogFile.h"

#include "foundation/HvObject.h"
#include "foundation/InterfacePtr.h"
#include "foundation/LocaleGuard.h"
#include "foundation/LogMessages.h"
#include "foundation/MessageQueue.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"
#include "support/ByteDiff.h"
#include "support/ByteStrings.h"
#include "support/CatalogueFixture.h"
#include "support/ExpectError.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <unistd.h>

using namespace test_support;

namespace {

std::wstring repeated(const std::wstring& piece, size_t times) {
    std::wstring out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

class LogFileTest : public ::testing::Test {
protected:
    // The tests compare error texts and time formats that come from the catalogue. A fatal failure
    // here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(open_english_catalogue()); }

    std::filesystem::path path() const { return folder_ / "slog.txt"; }
    // Each call builds a new LogFile on the same path, so a second call within a test reads the
    // lines back from the disk and not from the first object's index.
    std::unique_ptr<LogFile> open(int32_t kind = LogFile::system_log_kind) {
        return std::make_unique<LogFile>(path().wstring(), kind);
    }

    TempFolder folder_;
};

// A queue listening to a log, and what it was told.
class Listener {
public:
    // holder_ is built from queue_, and members are initialised in the order of their declaration,
    // so queue_ has to stay declared first.
    explicit Listener(int32_t capacity = 64)
        : queue_(new HvObject<MessageQueue>(capacity)), holder_(queue_, false) {}
    IMessageDest* dest() { return queue_; }

    // Every message queued so far: {'A', kind, index} or {'C', kind, -1}.
    std::vector<std::tuple<char, int32_t, int32_t>> take_all() {
        std::vector<std::tuple<char, int32_t, int32_t>> told;
        // Drains the queue, so a later call reports just what arrived since this one. The
        // unique_ptr deletes each message once its kind and index are copied out.
        while (queue_->has_messages()) {
            std::unique_ptr<Message> m(queue_->get());
            EXPECT_EQ(m->get_sender_id(), 0u);
            EXPECT_FALSE(m->is_pass_through());
            if (auto* add = dynamic_cast<LogFile::AddMessage*>(m.get()))
                told.emplace_back('A', add->get_kind(), add->get_index());
            else if (auto* clear = dynamic_cast<LogFile::ClearMessage*>(m.get()))
                told.emplace_back('C', clear->get_kind(), -1);
            else
                ADD_FAILURE() << "a message that is no log message";
        }
        return told;
    }

private:
    HvObject<MessageQueue>* queue_;
    InterfacePtr<IMessageSource> holder_;
};

// One line to add and what should come back. The length counts wide characters and not UTF-16
// units: the case with two characters outside the BMP and a blank has length 3, though it takes
// five units in the file.
struct LineCase {
    const char* name;
    std::wstring text;
    std::wstring stored; // as read back
    int32_t length;
};

// Three characters repeated 4000 times make 12000, or 16000 UTF-16 units, since the last of the
// three needs a pair. It must stay defined above line_cases, which copies it during static
// initialisation.
const std::wstring long_line = repeated(L"x\u00e9\U0001F600", 4000); // 12000 characters

const LineCase line_cases[] = {
    {"ascii", L"Starting up", L"Starting up", 11},
    {"latin and cjk", L"Caf\u00e9 \u6f22\u5b57", L"Caf\u00e9 \u6f22\u5b57", 7},
    {"outside the BMP, a pair each", L"\U0001F600 \U00010348", L"\U0001F600 \U00010348", 3},
    {"empty", L"", L"", 0},
    {"a CR LF pair becomes two blanks", L"abcde\r\nfghij", L"abcde  fghij", 12},
    {"lone CR and LF become blanks", L"a\rb\nc", L"a b c", 5},
    {"tabs stay", L"one\ttwo\t", L"one\ttwo\t", 8},
    {"longer than any line buffer", long_line, long_line, 12000},
};

TEST_F(LogFileTest, LinesOfAnyTextAndLengthReadBackTheSameAfterReopening) {
    std::string expected_file;
    {
        auto log = open();
        for (const auto& c : line_cases) {
            ASSERT_TRUE(log->add_line(c.text)) << c.name;
            // The file is expected to hold the stored form, with CR and LF inside a line already
            // turned into blanks. Otherwise a reopened log would find more lines than were added.
            expected_file += utf16le(c.stored + L"\r\n");
        }
    }
    EXPECT_EQ(first_difference(expected_file, read_bytes(path())), "");

    // A fresh object has to rebuild its index from the file, so counts and lengths are checked
    // here and not on the log that wrote them.
    auto log = open();
    ASSERT_EQ(log->line_count(), int32_t(std::size(line_cases)));
    const auto lines = read_lines(*log);
    for (size_t i = 0; i < std::size(line_cases); ++i) {
        SCOPED_TRACE(line_cases[i].name);
        EXPECT_EQ(log->line_length(int32_t(i)), line_cases[i].length);
        EXPECT_EQ(lines[i], line_cases[i].stored);
    }
    ASSERT_TRUE(log->add_line(L"after"));
    auto expected_lines = lines;
    expected_lines.push_back(L"after");
    EXPECT_EQ(read_lines(*open()), expected_lines) << "a reopened log goes on after its last line";
}

TEST_F(LogFileTest, GetLineCutsToTheCapacityAndAlwaysEndsTheText) {
    auto log = open();
    log->add_line(L"twelve chars");
    log->add_line(L"\U0001F600\U0001F601\U0001F602");
    struct Cut {
        int32_t line;
        int32_t capacity;
        std::wstring expected;
    };
    for (const Cut& c : {Cut{0, 5, L"twel"}, Cut{0, 1, L""}, Cut{0, 13, L"twelve chars"},
                         Cut{0, 100, L"twelve chars"}, Cut{1, 3, L"\U0001F600\U0001F601"},
                         Cut{1, 4, L"\U0001F600\U0001F601\U0001F602"}}) {
        SCOPED_TRACE(testing::Message() << "line " << c.line << " capacity " << c.capacity);
        // The buffer has one element more than get_line is told about. The filler in it shows
        // whether a write went past the capacity.
        std::vector<wchar_t> buffer(size_t(c.capacity) + 1, L'#');
        log->get_line(c.line, buffer.data(), c.capacity);
        EXPECT_EQ(std::wstring(buffer.data()), c.expected);
        EXPECT_EQ(buffer[size_t(c.capacity)], L'#') << "nothing written past the capacity";
    }
}

TEST_F(LogFileTest, BadLineNumbersRaiseLogicErrorsWithTheCatalogueTexts) {
    auto log = open(LogFile::job_log_kind);
    log->add_line(L"one");
    log->add_line(L"two");
    wchar_t buffer[8];
    // Runs the call, expects an osl_logic_error and hands back its text for comparison.
    const auto text_of = [](auto&& call) {
        return test_support::expect_error<osl_logic_error>(call);
    };
    // With two lines the valid numbers are 0 and 1, so 2 is the first one past the end. The "Log
    // 1" in the text is the kind the log was opened with.
    EXPECT_EQ(text_of([&] { log->get_line(2, buffer, 8); }), L"Log 1 has no line 2.");
    EXPECT_EQ(text_of([&] { log->get_line(-1, buffer, 8); }), L"Log 1 has no line -1.");
    EXPECT_EQ(text_of([&] { log->line_length(2); }), L"Log 1 has no line 2 to measure.");
    // A capacity of 0 has no room even for the terminating null, and a null buffer has none at
    // all. Both must raise an error with some text, whose wording is left open.
    EXPECT_NE(text_of([&] { log->get_line(0, buffer, 0); }), L"");
    EXPECT_NE(text_of([&] { log->get_line(0, nullptr, 8); }), L"");
    EXPECT_EQ(log->line_count(), 2);
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedRaisesARuntimeErrorWithPathAndErrorNumber) {
    struct Bad {
        std::filesystem::path path;
        int error;
    };
    // The first path lies in a folder that does not exist, the second is itself a folder, so the
    // system reports two different error numbers for the message to carry.
    for (const Bad& bad :
         {Bad{folder_ / "missing" / "slog.txt", ENOENT}, Bad{folder_.path(), EISDIR}}) {
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>(
                      [&] { LogFile log(bad.path.wstring(), LogFile::system_log_kind); }),
                  L"The log file \"" + bad.path.wstring() + L"\" could not be opened (error " +
                      std::to_wstring(bad.error) + L").");
    }
}

TEST_F(LogFileTest, AnExistingFileThatCannotBeReadIsNeverEmptied) {
    write_file(folder_.path(), "slog.txt", ascii_utf16le("kept\r\n"));
    // The owner may write but not read. An open that took the failed read for a missing file and
    // created it anew would wipe the content, which is what this test guards against.
    std::filesystem::permissions(path(), std::filesystem::perms::owner_write);
    // Root passes over permission bits, so the open has to be tried as an ordinary user for the
    // read to fail.
    as_unprivileged_user({folder_.path(), path()},
                         [&] { EXPECT_THROW(open(), osl_runtime_error); });
    // Reading has to be allowed again before the content can be compared.
    std::filesystem::permissions(path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(read_bytes(path()), ascii_utf16le("kept\r\n"));
}

TEST_F(LogFileTest, AShortReadIsALogicErrorAndLeavesTheIndexAsItWas) {
    auto log = open();
    log->add_line(L"first");
    log->add_line(L"gone");
    // Another program cuts the file after the first line and two units.
    std::filesystem::resize_file(path(), 14 + 4);
    wchar_t buffer[16];
    EXPECT_EQ(test_support::expect_error<osl_logic_error>([&] { log->get_line(1, buffer, 16); }),
              L"Log 0: only 4 of 8 bytes of a line could be read.");
    // The index keeps describing the line as it was added: a failed read neither drops the line
    // nor shortens it.
    EXPECT_EQ(log->line_count(), 2);
    EXPECT_EQ(log->line_length(1), 4);
    // Both texts start non-empty to show that get_entry clears them. Unlike get_line, it is
    // expected to report the unreadable line this way and not by an exception.
    std::wstring time = L"t", message = L"m";
    log->get_entry(1, time, message);
    EXPECT_EQ(time, L"");
    EXPECT_EQ(message, L"");
}

// The bytes found on the disk, the lines they should be read as, and the file after opening, which
// may have grown by the missing end of its last line.
struct DamagedCase {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
    std::string completed; // the file once opened
};

// Completion adds just what is missing. An odd byte gets a zero high byte, so a final 0A becomes a
// whole LF and "x" becomes a letter that still needs CR and LF; a bare CR gets the LF alone. Lines
// ended by LF alone count as complete and stay so. Half a surrogate pair reads as U+FFFD, yet its
// two bytes stay in the file.
const DamagedCase damaged_cases[] = {
    {"odd byte count: the last LF lost its high byte",
     ascii_utf16le("one\r\ntwo\r") + "\x0A",
     {L"one", L"two"},
     ascii_utf16le("one\r\ntwo\r\n")},
    {"odd byte count inside a line",
     ascii_utf16le("one\r\n") + "x",
     {L"one", L"x"},
     ascii_utf16le("one\r\nx\r\n")},
    {"a single byte", "A", {L"A"}, ascii_utf16le("A\r\n")},
    {"last line without its end",
     ascii_utf16le("one\r\ntw"),
     {L"one", L"tw"},
     ascii_utf16le("one\r\ntw\r\n")},
    {"last line ends with a bare CR", ascii_utf16le("one\r"), {L"one"}, ascii_utf16le("one\r\n")},
    {"lines ended by LF alone",
     ascii_utf16le("one\ntwo\n"),
     {L"one", L"two"},
     ascii_utf16le("one\ntwo\n")},
    {"empty lines", ascii_utf16le("\r\n\r\n"), {L"", L""}, ascii_utf16le("\r\n\r\n")},
    {"a surrogate pair cut in half",
     ascii_utf16le("ok\r\n") + "\x3D\xD8",
     {L"ok", L"\uFFFD"},
     ascii_utf16le("ok\r\n") + "\x3D\xD8" + ascii_utf16le("\r\n")},
    {"a long unfinished line",
     ascii_utf16le(std::string(5000, 'x')),
     {std::wstring(5000, L'x')},
     ascii_utf16le(std::string(5000, 'x') + "\r\n")},
    {"empty file", "", {}, ""},
};

TEST_F(LogFileTest, ADamagedFileOpensWithWhatCanBeReadAndLosesNothing) {
    for (const auto& c : damaged_cases) {
        SCOPED_TRACE(c.name);
        write_file(folder_.path(), "slog.txt", c.bytes);
        {
            auto log = open();
            EXPECT_EQ(read_lines(*log), c.lines);
            // Compared before anything is added, so the completion must happen on opening and not
            // with the next line.
            EXPECT_EQ(first_difference(c.completed, read_bytes(path())), "");
            ASSERT_TRUE(log->add_line(L"next"));
        }
        auto lines = c.lines;
        lines.push_back(L"next");
        EXPECT_EQ(read_lines(*open()), lines) << "the next line stands on its own";
        // The original bytes must still be the start of the file, so a repair may append but not
        // rewrite.
        EXPECT_EQ(read_bytes(path()).substr(0, c.bytes.size()), c.bytes) << "no byte lost";
    }
}

TEST_F(LogFileTest, ClearEmptiesFileAndIndexAndTellsEachListenerOnce) {
    auto log = open();
    Listener first, second;
    log->add_message_dest(first.dest());
    log->add_message_dest(second.dest());
    log->add_line(L"one");
    log->add_line(L"two");
    // Throws away the messages of the two added lines, so that the checks below see the clearing
    // alone.
    first.take_all();
    second.take_all();

    log->clear();
    EXPECT_EQ(log->line_count(), 0);
    EXPECT_EQ(std::filesystem::file_size(path()), 0u);
    using Told = std::vector<std::tuple<char, int32_t, int32_t>>;
    // A clear concerns no single line, so it is recorded with index -1. The 0 is the kind of the
    // system log.
    EXPECT_EQ(first.take_all(), (Told{{'C', 0, -1}}));
    EXPECT_EQ(second.take_all(), (Told{{'C', 0, -1}}));

    // After a clear the numbering starts again at 0 and the text goes to the start of the file. An
    // old write position would leave a gap before it.
    log->add_line(L"fresh");
    EXPECT_EQ(read_lines(*log), std::vector<std::wstring>{L"fresh"});
    EXPECT_EQ(read_bytes(path()), ascii_utf16le("fresh\r\n"));
    EXPECT_EQ(first.take_all(), (Told{{'A', 0, 0}}));
    // The listeners are declared after the log and so destroyed before it; this detaches their
    // queues while they still exist.
    log->remove_listeners();
}

TEST_F(LogFileTest, ListenersHearOfEachLineWithTheLogsKindUntilRemoved) {
    auto log = open(LogFile::job_log_kind);
    Listener listener;
    log->add_message_dest(listener.dest());
    for (const wchar_t* text : {L"a", L"b", L"c"})
        log->add_line(text);
    using Told = std::vector<std::tuple<char, int32_t, int32_t>>;
    // The middle value is the job log's kind, which lets a queue listening to several logs tell
    // them apart. The last one is the number of the new line, counted from 0.
    EXPECT_EQ(listener.take_all(), (Told{{'A', 1, 0}, {'A', 1, 1}, {'A', 1, 2}}));

    log->remove_listeners();
    // With the listeners removed, neither an added line nor a clear may reach the queue, though
    // both still act on the log.
    log->add_line(L"d");
    log->clear();
    EXPECT_EQ(listener.take_all(), Told{});
}

// Each thread's lines must all be there once, whole, each with its own index
// and its own message; without the log's lock the index and the file's end
// would be shared unguarded.
TEST_F(LogFileTest, TwoThreadsAddingAtOnceLoseNoLine) {
    constexpr int per_thread = 300;
    auto log = open();
    // Nothing takes messages out until both threads are done, so the queue needs room for all 600.
    Listener listener(2 * per_thread);
    log->add_message_dest(listener.dest());
    std::set<std::wstring> expected;
    std::atomic<int> ready = 0;
    const auto writer = [&](int thread) {
        ++ready;
        // Each thread waits until the other is running too. Without this the first could finish
        // its 300 lines before the second starts, and the two would not compete.
        while (ready < 2)
            std::this_thread::yield();
        for (int i = 0; i < per_thread; ++i)
            log->add_line(L"thread " + std::to_wstring(thread) + L" line " + std::to_wstring(i));
    };
    for (int thread = 0; thread < 2; ++thread)
        for (int i = 0; i < per_thread; ++i)
            expected.insert(L"thread " + std::to_wstring(thread) + L" line " + std::to_wstring(i));
    std::thread a(writer, 0), b(writer, 1);
    a.join();
    b.join();

    const auto lines = read_lines(*log);
    EXPECT_EQ(std::set<std::wstring>(lines.begin(), lines.end()), expected);
    // The set comparison hides duplicates, so a line stored twice shows up in this count alone.
    EXPECT_EQ(lines.size(), expected.size());
    // Compares the order as well: a second log indexes the file afresh and must number the lines
    // as the first one does.
    EXPECT_EQ(read_lines(*open()), lines) << "the file holds what the index says";
    std::set<int32_t> indexes;
    for (const auto& [kind, log_kind, index] : listener.take_all())
        indexes.insert(index);
    // 600 different indexes with 0 as the smallest and 599 as the largest leave no gap, so each
    // line was announced under a number of its own.
    EXPECT_EQ(indexes.size(), expected.size());
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 2 * per_thread - 1);
    log->remove_listeners();
}

TEST_F(LogFileTest, GetEntryGivesTheFirstTwoPiecesBetweenTabs) {
    struct EntryCase {
        const char* name;
        std::wstring line;
        std::wstring time;
        std::wstring message;
    };
    // A run of tabs counts as one separator and leading tabs are skipped, so "\t\tthe
    // time\t\t\tthe message\tx" gives "the time" and "the message". A piece that is absent leaves
    // the caller's text as it was, here "kept".
    const EntryCase cases[] = {
        {"system log line", L"2024-03-05 14:07:09\tStarting up\t0", L"2024-03-05 14:07:09",
         L"Starting up"},
        {"runs and leading tabs", L"\t\tthe time\t\t\tthe message\tx", L"the time", L"the message"},
        {"one piece leaves the message", L"only", L"only", L"kept"},
        {"empty line leaves both", L"", L"kept", L"kept"},
        {"only tabs leave both", L"\t\t", L"kept", L"kept"},
    };
    auto log = open();
    for (const auto& c : cases)
        log->add_line(c.line);
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::wstring time = L"kept", message = L"kept";
        log->get_entry(i, time, message);
        EXPECT_EQ(time, cases[i].time);
        EXPECT_EQ(message, cases[i].message);
    }
    std::wstring time = L"kept", message = L"kept";
    // There are five lines, so number 5 is one past the end. This differs from an empty line,
    // which leaves both texts alone.
    log->get_entry(int32_t(std::size(cases)), time, message);
    EXPECT_EQ(time + message, L"") << "a line that is not there empties both";
}

TEST_F(LogFileTest, SaveAsWritesNarrowTimeTabMessageLines) {
    auto log = open();
    // The third piece of a line is not exported. A line without pieces still gives a lone tab, and
    // "only" gives its text followed by a tab, so the rows keep two columns.
    log->add_line(L"t1\tm1\t0");
    log->add_line(L"");
    log->add_line(L"t3\tCaf\u00e9 \U0001F600\t1");
    log->add_line(L"only");
    const auto target = folder_ / "export.txt";
    // The old export is the longer one, so bytes left over from it would show in the comparison.
    write_file(folder_.path(), "export.txt", "an older export, longer than the new one");

    struct Export {
        const char* locale;
        std::string expected;
    };
    // The export uses the multibyte encoding of the calling thread's locale. Under "C" each
    // character that cannot be converted becomes a single question mark, so one bad character does
    // not lose the line or fail the export.
    for (const Export& e :
         {Export{"C.UTF-8", "t1\tm1\r\n\t\r\nt3\tCaf\xC3\xA9 \xF0\x9F\x98\x80\r\nonly\t\r\n"},
          Export{"C", "t1\tm1\r\n\t\r\nt3\tCaf? ?\r\nonly\t\r\n"}}) {
        SCOPED_TRACE(e.locale);
        LocaleGuard guard(LC_ALL, e.locale);
        ASSERT_TRUE(guard.switched());
        ASSERT_TRUE(log->save_as(target.wstring()));
        EXPECT_EQ(first_difference(e.expected, read_bytes(target)), "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "export.txt.tmp"));
    // A target that cannot be created is reported as false, without an exception and without
    // creating the folder on the way.
    EXPECT_FALSE(log->save_as((folder_ / "missing" / "export.txt").wstring()));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

TEST_F(LogFileTest, TimeTextsInTheCatalogueFormats) {
    // The expected clock times hold for one time zone only, so this must be in force before a time
    // is formatted.
    ScopedUtc utc;
    auto log = open();
    // Zero means that there is no time and gives a blank, not a date in 1970. The tabbed form
    // keeps both columns, each with a blank.
    EXPECT_EQ(log->format_time(0), L" ");
    EXPECT_EQ(log->format_time_tab(0), L" \t ");
    EXPECT_EQ(log->format_time(fixed_time), L"2024-03-05 14:07:09");
    EXPECT_EQ(log->format_time_tab(fixed_time), L"2024-03-05\t14:07:09");
    EXPECT_EQ(LogFile::blank_if_empty(L""), L" ");
    EXPECT_EQ(LogFile::blank_if_empty(L"x"), L"x");
}

TEST_F(LogFileTest, ATimeTextLongerThanItsLimitIsCutNotLost) {
    ScopedUtc utc;
    // Text 450 gives the date part and is made too long on purpose: once filled in, it passes the
    // limit before any clock time could follow.
    write_catalogue_file(folder_.path(), "Strings.TEST",
                         {{450, L"%A %d %B %Y, in the year of the log"}, {451, L"%H:%M"}});
    // Replaces the English catalogue for this test; SetUp opens that one again before each test of
    // the fixture.
    ASSERT_TRUE(open_text_catalogue((folder_ / "Strings.TEST").wstring()));
    auto log = open();
    // The result stops after 31 characters, in the middle of "year". A formatter that gives up
    // when its buffer is too small would return nothing usable here.
    EXPECT_EQ(log->format_time(fixed_time), L"Tuesday 05 March 2024, in the y");
    EXPECT_EQ(log->format_time(fixed_time).size(), LogFile::max_time_text);
}

} // namespace
