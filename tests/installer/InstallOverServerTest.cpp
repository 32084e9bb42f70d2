// The installer over an installed server on real files, with the services it
// runs with: a new build installed over a 3.1 server of each press model
// (the server program of this build among them), and a running server
// refusing the install.

#include "InstalledServer.h"
#include "InstallerFakes.h"

#include "FileMoves.h"
#include "InstallerStrings.h"
#include "ProgramVersion.h"
#include "StartupChecks.h"
#include "SystemServices.h"

#include "platform/FileHold.h"
#include "platform/RegistryStore.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the startup checks and the install on a server and a folder of new files laid out under one
// temporary root. The file, version and lock services are the real ones, and the message boxes are
// collected. The checks go by the registry value that the fixture stores, and the folder and press
// model they return are handed on to install_fix. An install is made with the current folder set
// to the one holding the new files.
extern char** environ;

namespace {

using namespace installer_test;
using test_support::read_file;

class InstallOverServerTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the registry is open and the server's files exist. The
    // stored path stays right when a test lays the server out again under the same root.
    InstallOverServerTest() { store_path_value(registry, string_value(server.program())); }

    // A copy of a program of the build, never a link: other tests run the
    // server program, and its hold must not reach the copy.
    static void place(const fs::path& program, const fs::path& at) {
        fs::copy_file(program, at, fs::copy_options::overwrite_existing);
    }

    // Compares 64 KiB at a time. A file of 65546 bytes gives one full read and one of 10; the
    // short read sets the stream's fail state and ends the loop. Different lengths show as
    // different counts. If just one file opens, the loop is skipped and the stream that is still
    // good makes the result false.
    static bool same_bytes(const fs::path& a, const fs::path& b) {
        std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
        std::vector<char> chunk_a(1 << 16), chunk_b(1 << 16);
        while (in_a && in_b) {
            in_a.read(chunk_a.data(), static_cast<std::streamsize>(chunk_a.size()));
            in_b.read(chunk_b.data(), static_cast<std::streamsize>(chunk_b.size()));
            if (in_a.gcount() != in_b.gcount() ||
                !std::equal(chunk_a.begin(), chunk_a.begin() + in_a.gcount(), chunk_b.begin()))
                return false;
        }
        return !in_a && !in_b;
    }

    mendrel::StartupResult check() { return mendrel::run_startup_checks(services); }

    // The order matters: the folder is made first and removed last, after the registry store in it
    // is destroyed, and services follows everything it refers to.
    test_support::TempFolder temp;
    platform::RegistryStore registry{temp / "registry.db"};
    InstalledServer server{temp.path()};
    fs::path fix = temp / "fix";
    mendrel::SystemFileSystem files;
    mendrel::SystemVersionReader versions;
    mendrel::SystemProgramLock lock;
    CollectedBoxes boxes;
    mendrel::SystemCurrentFolder here;
    const mendrel::InstallerServices services{&registry, files, versions, lock, boxes, here};
};

// Runs in the fix's folder, as the user starts the installer there.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    // The current folder belongs to the whole process. Left as it was, it would carry into later
    // tests and name a temporary folder that is gone by then.
    ~InFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

const char* installed_stand_in(const std::string& model) {
    return model == "RedoRudar12" ? STAND_IN_3_1_0_REDORUDAR12 : STAND_IN_3_1_0_DUD11X0;
}

TEST_F(InstallOverServerTest, ANewBuildInstallsOverAnInstalledServerOfEachModel) {
    struct Build {
        const char* name;
        const char* installed;
        const char* new_build;
        int model;
        const char* fix_name;
    };
    const std::string server_model = SERVER_PRESS_MODEL;
    // The program's name in the fix has to go with its model, because the flag given to
    // install_fix comes from the model the checks found. The third row makes that choice for
    // whichever model this build is for.
    const Build builds[] = {
        {"DUD11x0", STAND_IN_3_1_0_DUD11X0, STAND_IN_3_1_1_DUD11X0, mendrel::dud_11x0_build,
         "Tesk"},
        {"RedoRudar12", STAND_IN_3_1_0_REDORUDAR12, STAND_IN_3_1_1_REDORUDAR12,
         mendrel::redorudar_12_build, "Corvath"},
        {"this server build", installed_stand_in(server_model), SERVER_PROGRAM,
         server_model == "RedoRudar12" ? mendrel::redorudar_12_build : mendrel::dud_11x0_build,
         server_model == "RedoRudar12" ? "Corvath" : "Tesk"},
    };
    for (const Build& build : builds) {
        SCOPED_TRACE(build.name);
        // Takes away the old scale folders too, since they lie under the same parent; the round
        // before has moved them.
        fs::remove_all(server.folder.parent_path());
        fs::remove_all(fix);
        server = InstalledServer(temp.path());
        place(build.installed, server.program());
        lay_out_fix(fix, build.fix_name);
        // Has to follow lay_out_fix, which writes a small text file under this name; the real
        // program replaces it.
        place(build.new_build, fix / build.fix_name);
        InFolder in_fix(fix);
        boxes.shown.clear();

        const mendrel::StartupResult before = check();
        EXPECT_TRUE(boxes.shown.empty());
        ASSERT_TRUE(before.open_window);
        EXPECT_EQ(before.press_model, build.model);
        EXPECT_EQ(before.install_folder, server.install_folder());

        EXPECT_EQ(mendrel::install_fix(before.install_folder,
                                       before.press_model == mendrel::redorudar_12_build, services),
                  "Install Successful.");
        EXPECT_TRUE(same_bytes(server.program(), build.new_build))
            << "the new build is the program now";
        EXPECT_EQ(fs::status(server.program()).permissions() & fs::perms::owner_exec,
                  fs::perms::owner_exec);
        // The installed server had no such file in its program folder, and lay_out_fix fills each
        // file with its own name, so this text shows where the new file went.
        EXPECT_EQ(read_file(server.folder / "stdcmd.ps"), "stdcmd.ps");
        EXPECT_TRUE(fs::exists(server.folder / "psfs" / "CMYKControlScales" / "Custom.eps"));

        // The fix is present now: a second run says so and still offers the
        // window, whose install then finds the scale folders in place.
        const mendrel::StartupResult after = check();
        EXPECT_EQ(boxes.texts(),
                  std::vector{mendrel::installer_string(mendrel::ids_already_present)});
        EXPECT_TRUE(after.open_window);
        lay_out_fix(fix, build.fix_name);
        bool refused = false;
        EXPECT_EQ(
            mendrel::install_fix(after.install_folder, after.press_model == 0, services, &refused),
            mendrel::folders_in_place_text(
                {server.install_folder() + "/psfs/CMYKControlScales",
                 server.install_folder() + "/psfs/GrayscaleControlScales"},
                server.old_root.string()));
        EXPECT_TRUE(refused);
    }
}

TEST_F(InstallOverServerTest, TheFixTheBuildLaysOutInstallsWhereTheServerReadsIt) {
    place(installed_stand_in(SERVER_PRESS_MODEL), server.program());
    fs::copy(MENDREL_FIX_DIR, fix, fs::copy_options::recursive);
    fs::remove(fix / "Mendrel");
    InFolder in_fix(fix);
    const mendrel::StartupResult before = check();
    ASSERT_TRUE(before.open_window);
    // Starts as the opposite of the expected answer, so the test fails if install_fix leaves it
    // unset.
    bool refused = true;
    EXPECT_EQ(mendrel::install_fix(before.install_folder,
                                   before.press_model == mendrel::redorudar_12_build, services,
                                   &refused),
              "Install Successful.\r\n\r\n"
              "French DLL is not part of this build.\r\nItalian DLL is not part of this build.\r\n"
              "German DLL is not part of this build.\r\nSpanish DLL is not part of this build.\r\n"
              "Startup is not part of this build.\r\n");
    EXPECT_FALSE(refused);
    EXPECT_TRUE(same_bytes(server.program(), SERVER_PROGRAM));
    // The interpreter reads its start-up file from the program folder.
    EXPECT_TRUE(same_bytes(server.folder / "stdcmd.ps",
                           fs::path(VARONYX_SOURCE_DIR) / "resources/postscript/stdcmd.ps"));
    EXPECT_EQ(read_file(server.folder / "psfs" / "stdcmd.ps"), "old psfs/stdcmd.ps")
        << "nothing goes where it is not read";
    EXPECT_FALSE(fs::exists(server.old_root.parent_path())) << "no empty Color folder is left";
}

// A stand-in server started from the installed program file; it ends when
// the test lets go of its standard input.
class RunningServer {
public:
    explicit RunningServer(const std::string& program) {
        int input[2], output[2];
        if (pipe(input) != 0 || pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // If the child kept the writing end of its own standard input, closing the test's end
        // would not bring it the end of input.
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        // With this copy closed, a child that ends without writing gives the read below an end of
        // file instead of blocking it.
        close(output[1]);
        input_ = input[1];
        char said[8] = {};
        // Waits for the program to speak, so the checks do not run before it has started. The word
        // is seven bytes and the zeroed eighth ends the string; a shorter read counts as not
        // running.
        running_ = pid_ > 0 && read(output[0], said, 7) == 7 && std::string(said) == "running";
        close(output[0]);
    }
    ~RunningServer() { stop(); }
    bool running() const { return running_; }
    // Closes the pipe before waiting, because the child runs until its input ends and waiting
    // first would hang. Both fields go back to -1, so the destructor can call this again.
    void stop() {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool running_ = false;
};

TEST_F(InstallOverServerTest, ARunningServerRefusesTheInstallUntilItEnds) {
    fs::copy_file(STAND_IN_3_1_0_DUD11X0, server.program(), fs::copy_options::overwrite_existing);
    RunningServer running(server.program());
    ASSERT_TRUE(running.running());

    EXPECT_FALSE(check().open_window);
    EXPECT_EQ(boxes.texts(), std::vector{mendrel::installer_string(mendrel::ids_close_server)});

    running.stop();
    // The boxes pile up over calls, so the refusal's box has to go before the next check is
    // judged.
    boxes.shown.clear();
    EXPECT_TRUE(check().open_window);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InstallOverServerTest, AnyHoldOnTheProgramFileRefusesTheInstall) {
    fs::copy_file(STAND_IN_3_1_0_DUD11X0, server.program(), fs::copy_options::overwrite_existing);
    // The server's hold alone, without the program running from the file.
    platform::FileHold hold;
    // A result of 0 is success. The hold is a local that lives to the end of the test, so it is in
    // force during the check.
    ASSERT_EQ(hold.take(platform::from_utf8(server.program()), false), 0u);
    EXPECT_FALSE(check().open_window);
    EXPECT_EQ(boxes.texts(), std::vector{mendrel::installer_string(mendrel::ids_close_server)});
}

} // namespace
