// Share modes between this process's opens: an open that the holders do not
// allow fails with a sharing violation (32) and leaves the file as it was.

#include "foundation/FileUtilities.h"
#include "foundation/FolderSpec.h"
#include "foundation/SysFile.h"
#include "foundation/osl_exception.h"
#include "platform/Win32Error.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

// read and write are what the open wants for itself; share_read and share_write are what it lets
// other opens do while it lasts. With via_folder the read flag is not passed on, so such rows keep
// it true.
struct Open {
    bool via_folder; // FolderSpec::open_file (always reads), else SysFile
    bool read, write, share_read, share_write;
};

// Holds whichever kind of file an Open made.
struct Held {
    std::unique_ptr<IDiskFile> file;
};

// A create of 2 opens the file with its content kept, while 1 would empty it. A refused open
// leaves here as an exception, so a returned Held has an open file.
Held open_as(const TempFolder& temp, const Open& o, int create = 2) {
    if (o.via_folder) {
        FolderSpec folder;
        folder.set_string(wide(temp.path()));
        return {folder.open_file(L"f.ps", create, 0, !o.write, o.share_read, o.share_write)};
    }
    auto file = std::make_unique<SysFile>();
    file->open(wide(temp / "f.ps"), create, o.read, o.write, o.share_read, o.share_write);
    return {std::move(file)};
}

// The Held that open_as returns dies at the end of its statement, so a successful attempt is
// closed again before the code is returned and cannot disturb the next attempt.
uint32_t code_of_open(const TempFolder& temp, const Open& o, int create = 2) {
    try {
        open_as(temp, o, create);
        return platform::ERROR_SUCCESS;
    } catch (const osl_sys_error& e) {
        return e.code();
    }
}

TEST(ShareModes, ASecondOpenNeedsWhatTheFirstShares) {
    constexpr bool y = true, n = false;
    const struct {
        const char* name;
        Open first, second;
        bool allowed;
    } cases[] = {
        {"readers_sharing_reading", {y, y, n, y, n}, {y, y, n, y, n}, true},
        {"reader_then_writer", {y, y, n, y, n}, {y, y, y, y, y}, false},
        {"reader_sharing_writing_then_writer", {y, y, n, y, y}, {y, y, y, y, y}, true},
        {"sharing_nothing", {y, y, n, n, n}, {y, y, n, y, y}, false},
        {"writer_then_reader_not_sharing_writing", {y, y, y, y, n}, {y, y, n, y, n}, false},
        {"writer_then_reader_sharing_writing", {y, y, y, y, n}, {y, y, n, y, y}, true},
        {"no_access_sharing_nothing", {n, n, n, n, n}, {y, y, n, y, y}, false},
        {"no_access_sharing_all_then_reader", {n, n, n, y, y}, {y, y, n, y, n}, true},
        {"sys_writer_then_sys_writer", {n, n, y, y, y}, {n, n, y, y, y}, true},
        {"sys_write_only_not_sharing_write", {n, n, y, y, n}, {n, y, n, y, y}, true},
        {"sys_write_only_then_writer", {n, n, y, y, n}, {n, n, y, y, y}, false},
    };
    // The check runs both ways: the first open must share what the second wants, and the second
    // must share what the first already has. A reader that does not share writing is therefore
    // refused beside a writer, although that writer shares reading. An open without any access
    // still counts as a holder, so its sharing nothing keeps readers out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        write_file(temp / "f.ps", "keep");
        {
            const Held first = open_as(temp, c.first);
            EXPECT_EQ(code_of_open(temp, c.second),
                      c.allowed ? platform::ERROR_SUCCESS : platform::ERROR_SHARING_VIOLATION);
            // A refused open that would have emptied the file leaves it whole.
            if (!c.allowed) {
                // The same open with create 1 must be refused before it touches the content; the
                // size check below then still finds the four bytes of "keep".
                EXPECT_EQ(code_of_open(temp, c.second, 1), platform::ERROR_SHARING_VIOLATION);
            }
            EXPECT_EQ(fs::file_size(temp / "f.ps"), 4u);
        }
        // Repeating the second open after the first has gone shows that the refusal came from the
        // holder and left nothing locked.
        EXPECT_EQ(code_of_open(temp, c.second), platform::ERROR_SUCCESS) << "the first is closed";
    }
}

TEST(ShareModes, OtherPathsToTheFileMeetTheSameHolder) {
    const TempFolder temp;
    write_file(temp / "f.ps", "x");
    fs::create_hard_link(temp / "f.ps", temp / "link.ps");
    // The folder has to exist, since the path sub/../f.ps leads through it.
    fs::create_directory(temp / "sub");
    // This holder shares nothing, so even an open that shares everything is refused. A hard link
    // and a detour through a folder show that holders are matched by the file itself and not by
    // the spelling of its path.
    const Held held = open_as(temp, {true, true, false, false, false});
    SysFile other;
    EXPECT_THROW(other.open(wide(temp / "link.ps"), 2, true, false, true, true), osl_sys_error);
    EXPECT_THROW(other.open(wide(temp / "sub/../f.ps"), 2, true, false, true, true), osl_sys_error);
}

TEST(ShareModes, FileUtilitiesRespectTheHolders) {
    const TempFolder temp;
    write_file(temp / "f.ps", "x");
    const std::wstring path = wide(temp / "f.ps");
    {
        const Held held = open_as(temp, {true, true, false, true, false});
        EXPECT_FALSE(delete_file(path));
        EXPECT_FALSE(rename_file(path, wide(temp / "g.ps")));
        EXPECT_FALSE(touch_file(path)) << "touching writes";
        EXPECT_EQ(get_file_size(path), 1) << "reading is shared";
    }
    // With the holder gone both calls work; the touch comes first because the deletion removes the
    // file.
    EXPECT_TRUE(touch_file(path));
    EXPECT_TRUE(delete_file(path));
}

TEST(ShareModes, OpensRacingForAnUnsharedFileLetExactlyOneIn) {
    const TempFolder temp;
    write_file(temp / "f.ps", "x");
    constexpr int racers = 8;
    std::latch start(racers);
    std::atomic<int> winners{0}, refused{0};
    // The files outlive the threads, so the winner keeps its file open until every racer has
    // tried. A file local to its thread would close early and could let a second racer in. Each
    // thread writes only its own element, so the vector needs no lock.
    std::vector<std::unique_ptr<SysFile>> files(racers);
    std::vector<std::thread> threads;
    for (int i = 0; i < racers; ++i)
        threads.emplace_back([&, i] {
            files[i] = std::make_unique<SysFile>();
            // No thread goes on before all eight have arrived, which makes the opens overlap.
            start.arrive_and_wait();
            try {
                files[i]->open(wide(temp / "f.ps"), 2, true, true, false, false);
                ++winners;
            } catch (const osl_sys_error& e) {
                // Any other error counts neither as a win nor as a refusal, so the total of
                // refusals below would fall short and show it.
                if (e.code() == platform::ERROR_SHARING_VIOLATION)
                    ++refused;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(winners, 1);
    EXPECT_EQ(refused, racers - 1);
}

} // namespace
