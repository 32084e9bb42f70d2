// The interpreter's text output: error reports found in its standard output
// and passed to the job, and both outputs written to their logs with CR LF.

#include "rip/StdPSTextOut.h"
#include "foundation/FolderSpec.h"
#include "foundation/HvObject.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests check how the interpreter's output is split between a handler and two logs. Text
// given to WriteText is searched for error reports, which go to the handler as errors or
// interrupts, and is written to the first log; WriteLog feeds the second. This recorder keeps what
// the handler is told, so a case can compare the exact texts.
struct RecordingHandler : StdPSTextOut::IPSErrorHandler {
    std::vector<std::string> errors;
    int interrupts = 0;
    void OnError(const std::string& text) override { errors.push_back(text); }
    void OnInterrupt() override { ++interrupts; }
};

struct TextOutFixture : ::testing::Test {
    test_support::TempFolder temp;
    FolderSpec folder;
    HvObject<StdPSTextOut>* out = nullptr;

    TextOutFixture() {
        folder.set_string(test_support::wide(temp.path()));
        out = new HvObject<StdPSTextOut>(folder.open_file(L"out.txt", 3, 0, false, true, false),
                                         folder.open_file(L"err.txt", 3, 0, false, true, false));
    }
    ~TextOutFixture() override { out->Release(); }

    void write_text(const std::string& text) {
        out->WriteText(text.data(), static_cast<int32_t>(text.size()));
    }
    // The logs are read while the text output still has them open, so written text must reach the
    // file without waiting for Release.
    std::string file(const char* name) { return test_support::read_file(temp.path() / name); }
};

TEST_F(TextOutFixture, ErrorReportsReachTheHandler) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> errors;
        int interrupts;
    };
    // A report is the text between the prefix and "]%%", or the end of the text if that is
    // missing. Leading blanks and semicolons are dropped, but a trailing blank stays, as in "foo
    // ". Only "interrupt" followed by a semicolon counts as an interrupt.
    const std::vector<Case> cases{
        {"framed report",
         "%%[ Error: undefined; OffendingCommand: foo ]%%\n",
         {"undefined; OffendingCommand: foo "},
         0},
        {"leading blanks and semicolons go", "%%[ Error:  ; ;typecheck]%%x", {"typecheck"}, 0},
        {"no frame end", "%%[ Error: limitcheck", {"limitcheck"}, 0},
        {"interrupt", "%%[ Error: interrupt; OffendingCommand: x ]%%\n", {}, 1},
        {"the bare prefix is only logged", "%%[ Error:", {}, 0},
        {"bare interrupt prefix is an error report", "%%[ Error: interrupt", {"interrupt"}, 0},
        {"plain output", "Hello\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHandler handler;
        out->set_error_handler(&handler);
        write_text(c.text);
        EXPECT_EQ(handler.errors, c.errors);
        EXPECT_EQ(handler.interrupts, c.interrupts);
    }
    // The handler was a local of the loop and is gone, so the pointer to it must not stay set.
    out->set_error_handler(nullptr);
}

TEST_F(TextOutFixture, WithoutAHandlerReportsAreOnlyLogged) {
    write_text("%%[ Error: undefined ]%%\n");
    EXPECT_EQ(file("out.txt"), "%%[ Error: undefined ]%%\r\n");
}

// Each line feed gets its own carriage return, also when it opens a new write, and no line end is
// added after the last text.
TEST_F(TextOutFixture, LineFeedsBecomeCarriageReturnLineFeed) {
    write_text("a\nb");
    write_text("\n\n");
    const std::string log = "x\ny";
    out->WriteLog(log.data(), static_cast<int32_t>(log.size()));
    EXPECT_EQ(file("out.txt"), "a\r\nb\r\n\r\n");
    EXPECT_EQ(file("err.txt"), "x\r\ny");
}

// Without log files both outputs go to standard output, still with CR LF. A null text writes
// nothing even though its length is 4.
TEST(StdPSTextOutWithoutLogs, TextGoesToStandardOutput) {
    auto* out = new HvObject<StdPSTextOut>(nullptr, nullptr);
    testing::internal::CaptureStdout();
    out->WriteText("one\ntwo", 7);
    out->WriteLog("three", 5);
    out->WriteText(nullptr, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "one\r\ntwothree");
    out->Release();
}

} // namespace
