// SystemLog: the exact bytes of its lines, and what it does to messages that
// would break the line's fields.
#include "foundation/SystemLog.h"

#include "support/ByteDiff.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class SystemLogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(open_english_catalogue()); }

    std::filesystem::path path() const { return folder_ / "slog.txt"; }
    std::unique_ptr<SystemLog> open() {
        return std::make_unique<SystemLog>(path().wstring(), [] { return fixed_time; });
    }

    ScopedUtc utc_;
    TempFolder folder_;
};

// Date, blank, time, tab, message, tab, flag, CR LF: UTF-16LE, no mark.
TEST_F(SystemLogTest, LinesAreTimeTabMessageTabFlagInUtf16Le) {
    {
        auto log = open();
        EXPECT_EQ(log->get_kind(), LogFile::system_log_kind);
        ASSERT_TRUE(log->add(L"Starting up", false));
        ASSERT_TRUE(log->add(L"Caf\u00e9 \U0001F600", true));
    }
    const std::string golden = std::string("2\0"
                                           "0\0"
                                           "2\0"
                                           "4\0"
                                           "-\0"
                                           "0\0"
                                           "3\0"
                                           "-\0"
                                           "0\0"
                                           "5\0"
                                           " \0"
                                           "1\0"
                                           "4\0"
                                           ":\0"
                                           "0\0"
                                           "7\0"
                                           ":\0"
                                           "0\0"
                                           "9\0"
                                           "\t\0"
                                           "S\0"
                                           "t\0"
                                           "a\0"
                                           "r\0"
                                           "t\0"
                                           "i\0"
                                           "n\0"
                                           "g\0"
                                           " \0"
                                           "u\0"
                                           "p\0"
                                           "\t\0"
                                           "0\0"
                                           "\r\0"
                                           "\n\0",
                                           70) +
                               ascii_utf16le("2024-03-05 14:07:09\t") +
                               std::string("C\0"
                                           "a\0"
                                           "f\0"
                                           "\xE9\0"
                                           " \0"
                                           "\x3D\xD8"
                                           "\x00\xDE",
                                           14) +
                               ascii_utf16le("\t1\r\n");
    EXPECT_EQ(first_difference(golden, read_bytes(path())), "");

    auto log = open();
    std::wstring time, message;
    log->get_entry(1, time, message);
    EXPECT_EQ(time, L"2024-03-05 14:07:09");
    EXPECT_EQ(message, L"Caf\u00e9 \U0001F600");
}

TEST_F(SystemLogTest, AMessageStaysOneFieldOfOneLine) {
    struct MessageCase {
        const char* name;
        std::wstring message;
        std::wstring line;
        std::wstring shown; // get_entry's message
    };
    const MessageCase cases[] = {
        {"tabs", L"a\tb\t1", L"2024-03-05 14:07:09\ta b 1\t0", L"a b 1"},
        {"line ends", L"a\r\nb\nc", L"2024-03-05 14:07:09\ta  b c\t0", L"a  b c"},
        {"empty", L"", L"2024-03-05 14:07:09\t \t0", L" "},
    };
    auto log = open();
    for (const auto& c : cases)
        log->add(c.message, false);
    auto reopened = open();
    const auto lines = read_lines(*reopened);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(lines[i], cases[i].line);
        std::wstring time, message;
        reopened->get_entry(int32_t(i), time, message);
        EXPECT_EQ(time, L"2024-03-05 14:07:09");
        EXPECT_EQ(message, cases[i].shown);
    }
}

TEST_F(SystemLogTest, ALongMessageIsCutSoTheLineKeepsItsFlag) {
    const std::wstring time = L"2024-03-05 14:07:09\t";
    const size_t room = SystemLog::max_line_length - time.size() - 2;
    auto log = open();
    log->add(std::wstring(room, L'm'), true);
    log->add(std::wstring(room + 1, L'n'), true);
    log->add(std::wstring(5000, L'\U0001F600'), false);
    const auto lines = read_lines(*open());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], time + std::wstring(room, L'm') + L"\t1") << "just fits";
    EXPECT_EQ(lines[1], time + std::wstring(room, L'n') + L"\t1");
    EXPECT_EQ(lines[2], time + std::wstring(room, L'\U0001F600') + L"\t0");
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), SystemLog::max_line_length);
}

} // namespace
