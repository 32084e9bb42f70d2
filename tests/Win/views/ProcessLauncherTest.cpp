// Starting programs with an argument vector: path quoting, the results of
// waiting, a program's folder as its working folder, and arguments that a
// shell would have read reaching the program untouched.

#include "Win/views/ProcessLauncher.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(PathQuotingTest, PathsWithBlanksAreQuotedOnceAndSplitAtTheirLastSeparator) {
    EXPECT_EQ(quote_path(L"C:\\Program Files\\App\\x.exe"), L"\"C:\\Program Files\\App\\x.exe\"");
    EXPECT_EQ(quote_path(L"C:\\Apps\\x.exe"), L"C:\\Apps\\x.exe");
    EXPECT_EQ(quote_path(L"\"C:\\Program Files\\x.exe\""), L"\"C:\\Program Files\\x.exe\"");
    EXPECT_EQ(unquote_path(L"\"a b\""), L"a b");

    std::wstring path = L"\"/opt/Varonyx Server/Lumivex\"";
    EXPECT_TRUE(get_path_folder(path));
    EXPECT_EQ(path, L"/opt/Varonyx Server");
    path = L"C:\\Apps\\x.exe";
    EXPECT_TRUE(get_path_file_name(path));
    EXPECT_EQ(path, L"x.exe");
    path = L"x.exe";
    EXPECT_FALSE(get_path_folder(path));
    EXPECT_EQ(path, L"x.exe");
}

class LaunchTest : public ::testing::Test {
protected:
    // An executable script in a folder with a blank in its name.
    std::wstring script(const std::string& name, const std::string& body) {
        const std::filesystem::path folder = temp.path() / "with blank";
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return test_support::wide(path);
    }
    std::string read(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    test_support::TempFolder temp;
};

TEST_F(LaunchTest, WaitingAnswersTheExitCodeOrTheTimeOutAndNotWaitingAnswersZero) {
    EXPECT_EQ(launch_process(script("exit3", "exit 3"), {}, -1, false), 3);
    EXPECT_EQ(launch_process(script("slow", "sleep 5"), {}, 200, false), launch_timed_out);
    EXPECT_EQ(launch_process(script("quick", "exit 0"), {}, 0, false), 0);
    EXPECT_EQ(launch_process(script("killed", "kill -9 $$"), {}, -1, false), launch_aborted);
    EXPECT_EQ(launch_process(test_support::wide(temp.path() / "missing.exe"), {}, -1, false),
              launch_failed);
}

TEST_F(LaunchTest, ArgumentsReachTheProgramAsGivenInItsOwnFolder) {
    const std::filesystem::path out = temp.path() / "args.txt";
    const std::wstring program = script(
        "echo", "pwd > '" + out.string() + "'; for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" +
                    out.string() + "'; done");
    std::wstring command_line;
    // A language part or a path a shell would split or run stays one argument.
    EXPECT_EQ(launch_process(program,
                             {L"/c", L"/srv/My Server\"; touch /tmp/x; \"", L"/L ENGLISH $(id)"},
                             -1, false, &command_line),
              0);
    EXPECT_EQ(read(out), (temp.path() / "with blank").string() +
                             "\n[/c]\n[/srv/My Server\"; touch /tmp/x; \"]\n"
                             "[/L ENGLISH $(id)]\n");
    EXPECT_NE(command_line.find(L"\"/srv/My Server"), std::wstring::npos);

    // A program named relative to the current folder is still found once
    // the child is in the program's folder.
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    const int32_t relative = launch_process(L"with blank/echo", {L"again"}, -1, false);
    std::filesystem::current_path(here);
    EXPECT_EQ(relative, 0);
    EXPECT_EQ(read(out), (temp.path() / "with blank").string() + "\n[again]\n");
}

} // namespace
