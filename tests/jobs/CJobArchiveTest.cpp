// Job archives: a job exported with its spool file and pages and imported
// again byte for byte into this server's folders; what is stored follows the
// options and the files that exist; cancelling leaves nothing behind; and
// archives made elsewhere, damaged or crafted, are refused or contained.
#include "JobFixture.h"

#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "jobs/CJobArchive.h"
#include "jobs/CJobArchiveSyntax.h"
#include "platform/Unicode.h"
#include "support/FileSizeLimit.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace job_test;
namespace fs = std::filesystem;

namespace {

// Writes down every call; answers false to the call numbered cancel_at
// (counting begin, begin_file and progress from 1).
class RecordingObserver : public CJobArchive::CJobArchiveObserver {
public:
    explicit RecordingObserver(int cancel_at = 0) : cancel_at_(cancel_at) {}

    bool begin(uint64_t total) override { return answer("begin " + std::to_string(total)); }
    void done() override { calls.push_back("done"); }
    bool begin_file(const std::wstring& name, uint32_t length) override {
        return answer("file " + platform::to_utf8(name) + " " + std::to_string(length));
    }
    bool progress(const std::wstring&, uint32_t bytes, uint32_t same) override {
        EXPECT_EQ(bytes, same);
        progressed += bytes;
        return answer("progress");
    }
    void cancelled() override { calls.push_back("cancelled"); }
    void failed() override { calls.push_back("failed"); }

    std::vector<std::string> calls;
    uint64_t progressed = 0;

private:
    bool answer(std::string call) {
        calls.push_back(std::move(call));
        return ++asked_ != cancel_at_;
    }
    int cancel_at_;
    int asked_ = 0;
};

std::string random_bytes(size_t size) {
    std::mt19937 generator(7);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(generator());
    return bytes;
}

std::string zlib_stream(const std::string& bytes) {
    uLongf length = compressBound(uLong(bytes.size()));
    std::string out(length, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                        reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()), 1),
              Z_OK);
    out.resize(length);
    return out;
}

// A file of an archive made by hand: its directory's values.
struct StoredFile {
    uint32_t kind;
    std::wstring name;
    std::string stored;
    uint32_t length;
    uint32_t encoding = 0xA000;
};

class CJobArchiveTest : public JobFixture {
protected:
    CJobArchiveTest() {
        fs::create_directories(pages_folder());
        spool_text_ = "%!PS-Adobe-3.0\n" + std::string(3000, 'p') + "showpage\n";
        page1_ = random_bytes(40000); // incompressible, and more than two pieces
        page2_ = std::string(70000, 'q');
    }

    fs::path pages_folder() const { return folders.program() / "Work"; }
    std::wstring archive_path() const {
        return test_support::wide(folders.program() / "doc - 00000017.hva");
    }

    // The job to export: a spool file and two page files.
    Job exported_job() {
        Job job = new_job(job_state::waiting_to_rip);
        job.spool_path = make_file("doc.ps", spool_text_);
        test_support::write_file(pages_folder() / "00000003$p1.hvf", page1_);
        test_support::write_file(pages_folder() / "p2.hvf", page2_);
        job.add_file(test_support::wide(pages_folder() / "00000003$p1.hvf"), {});
        job.add_file(test_support::wide(pages_folder() / "p2.hvf"), {});
        job.printed_count = 2;
        job.printer_id = 5;
        job.print_started = 100;
        return job;
    }

    bool export_job(const Job& job, bool original, bool intermediate,
                    CJobArchive::CJobArchiveObserver* observer) {
        CJobArchive archive(archive_path(), job, original, intermediate);
        EXPECT_TRUE(archive.is_ok());
        return archive.add_job_files(observer) && archive.close();
    }

    // The archive's directories as the container reads them: each file
    // directory's kind, and the job's two options.
    struct Stored {
        bool original = false, intermediate = false;
        std::vector<uint32_t> kinds;
    };
    Stored stored() {
        CJobArchiveSyntax syntax;
        syntax.open(archive_path(), true);
        Stored out;
        out.original = syntax.first_directory()->get_bool(0xA003);
        out.intermediate = syntax.first_directory()->get_bool(0xA004);
        for (size_t i = 1; i < syntax.directory_count(); ++i)
            out.kinds.push_back(syntax.directory(i)->get_u32(0xA005));
        return out;
    }

    // An archive written with the container alone: the job's record of
    // version, then one directory per file as given.
    void craft(const std::vector<StoredFile>& files, uint32_t version = 1) {
        CJobArchiveSyntax syntax;
        syntax.open(archive_path(), false);
        auto* job = syntax.first_directory();
        job->set_u32(0xA001, version);
        MemArchive record;
        new_job().write(record, SettingsForm::portable);
        MemArchive::Block block;
        uint32_t length = 0;
        record.detach(block, length);
        job->set_bytes(0xA002, block.get(), length);
        job->set_bool(0xA003, true);
        job->set_bool(0xA004, true);
        for (const StoredFile& file : files) {
            auto* directory = syntax.new_directory();
            directory->set_string(0xA006, file.name);
            const uint64_t offset = syntax.get_position();
            if (!file.stored.empty())
                syntax.write(file.stored.data(), uint32_t(file.stored.size()));
            directory->set_u32(0xA005, file.kind);
            directory->set_u32(0xA007, file.encoding);
            directory->set_u32(0xA008, uint32_t(file.stored.size()));
            directory->set_u32(0xA009, file.length);
            directory->set_int64(0xA00A, offset);
        }
        syntax.close();
    }

    // Every file of the folders an import restores into.
    std::vector<std::string> restored_files() {
        std::vector<std::string> names;
        for (const std::wstring& folder :
             {prefs.get_saved_jobs_folder(), prefs.get_riped_pages_folder(),
              prefs.get_temp_files_folder()})
            for (const auto& entry : fs::directory_iterator(platform::to_utf8(folder)))
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::string spool_text_, page1_, page2_;
};

TEST_F(CJobArchiveTest, ExportAndImportGiveTheSameFilesInThisServersFolders) {
    const Job job = exported_job();
    RecordingObserver exporting;
    ASSERT_TRUE(export_job(job, true, true, &exporting));
    const size_t total = spool_text_.size() + page1_.size() + page2_.size();
    ASSERT_GE(exporting.calls.size(), 3u);
    EXPECT_EQ(exporting.calls.front(), "begin " + std::to_string(total));
    EXPECT_EQ(exporting.calls[1], "file doc.ps " + std::to_string(spool_text_.size()));
    EXPECT_EQ(exporting.calls.back(), "done");
    EXPECT_EQ(exporting.progressed, total);
    EXPECT_EQ(fs::status(platform::to_utf8(archive_path())).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(stored().kinds, (std::vector<uint32_t>{1, 2, 2}));

    CJobArchive archive(archive_path());
    ASSERT_TRUE(archive.is_ok()) << platform::to_utf8(archive.get_error_text());
    EXPECT_TRUE(archive.is_for_reading());
    EXPECT_TRUE(archive.get_option1());
    EXPECT_TRUE(archive.get_option2());
    RecordingObserver importing;
    ASSERT_TRUE(archive.extract_job_files(&importing));
    EXPECT_EQ(importing.calls.front(), "begin " + std::to_string(total));
    EXPECT_EQ(importing.calls.back(), "done");
    EXPECT_EQ(importing.progressed, total);

    const std::unique_ptr<Job> imported = archive.get_job();
    ASSERT_NE(imported, nullptr);
    const std::wstring number = fmt::sprintf(L"%08d$", archive.get_archive_number());
    EXPECT_EQ(imported->spool_path, prefs.get_saved_jobs_folder() + number + L"doc.ps");
    std::vector<std::wstring> pages;
    imported->get_file_names(pages);
    // A page restored once before loses its old number.
    EXPECT_EQ(pages,
              (std::vector<std::wstring>{prefs.get_riped_pages_folder() + number + L"p1.hvf",
                                         prefs.get_riped_pages_folder() + number + L"p2.hvf"}));
    EXPECT_EQ(test_support::read_file(platform::to_utf8(imported->spool_path)), spool_text_);
    EXPECT_EQ(test_support::read_file(platform::to_utf8(pages[0])), page1_);
    EXPECT_EQ(test_support::read_file(platform::to_utf8(pages[1])), page2_);

    // The rebuilt job starts afresh as an imported one.
    EXPECT_EQ(imported->id, job.id);
    EXPECT_EQ(imported->get_state(), job_state::done);
    EXPECT_EQ(imported->page_count, 2);
    EXPECT_EQ(imported->printed_count, 0);
    EXPECT_EQ(imported->printer_id, 0);
    EXPECT_EQ(imported->print_started, 0);
    EXPECT_EQ(imported->source_kind, Job::source_recreated);
    EXPECT_EQ(imported->archive_path, L"<" + get_text(267) + L">");
    EXPECT_TRUE(imported->owned_files.empty());
    // No printer type of the record is loaded here.
    EXPECT_TRUE(job.reprintable);
    EXPECT_FALSE(imported->reprintable);
    EXPECT_TRUE(archive.close());
    // What was restored stays after a successful import.
    EXPECT_TRUE(exists(imported->spool_path));
}

TEST_F(CJobArchiveTest, WhatIsStoredFollowsTheOptionsAndTheFilesThatExist) {
    const struct {
        const char* name;
        bool original, intermediate;
        const char* removed; // a file gone before the export
        Stored expected;
    } cases[] = {
        {"everything", true, true, nullptr, {true, true, {1, 2, 2}}},
        {"both options off", false, false, nullptr, {false, false, {}}},
        {"spool file deleted", true, true, "spool", {false, true, {2, 2}}},
        {"a page deleted", true, true, "page", {true, false, {1}}},
        {"pages only", false, true, nullptr, {false, true, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job job = exported_job();
        if (c.removed != nullptr)
            fs::remove(std::string(c.removed) == "spool" ? platform::to_utf8(job.spool_path)
                                                         : (pages_folder() / "p2.hvf").string());
        ASSERT_TRUE(export_job(job, c.original, c.intermediate, nullptr));
        const Stored s = stored();
        EXPECT_EQ(s.original, c.expected.original);
        EXPECT_EQ(s.intermediate, c.expected.intermediate);
        EXPECT_EQ(s.kinds, c.expected.kinds);
    }
}

TEST_F(CJobArchiveTest, CancellingAnExportLeavesNoArchive) {
    // 1 begin, 2 the spool file, 3 its piece, 4 the first page, 5 its first piece.
    for (const int cancel_at : {1, 2, 5}) {
        SCOPED_TRACE(cancel_at);
        RecordingObserver observer(cancel_at);
        {
            CJobArchive archive(archive_path(), exported_job(), true, true);
            EXPECT_FALSE(archive.add_job_files(&observer));
            EXPECT_EQ(observer.calls.back(), "cancelled");
            EXPECT_FALSE(archive.is_ok());
        }
        EXPECT_FALSE(exists(archive_path()));
    }
}

// An export that fails (here the disk fills) never costs an archive that was
// at its path before: the new one replaces it only when it is whole.
TEST_F(CJobArchiveTest, AFailedExportKeepsTheArchiveThatWasThere) {
    ASSERT_TRUE(export_job(exported_job(), false, false, nullptr));
    const std::string before = test_support::read_file(platform::to_utf8(archive_path()));
    {
        const test_support::FileSizeLimit full_disk(4096);
        ASSERT_TRUE(full_disk.active());
        CJobArchive archive(archive_path(), exported_job(), true, true);
        EXPECT_FALSE(archive.add_job_files(nullptr));
        EXPECT_FALSE(archive.close());
    }
    EXPECT_EQ(test_support::read_file(platform::to_utf8(archive_path())), before);
    EXPECT_FALSE(exists(archive_path() + L".tmp"));
}

// The entry names of an import are its own: a file that already has one
// stays as it is, and the import fails without touching it.
TEST_F(CJobArchiveTest, AnImportNeverReplacesAFileOfTheSameName) {
    ASSERT_TRUE(export_job(exported_job(), true, false, nullptr));
    CJobArchive archive(archive_path());
    ASSERT_TRUE(archive.is_ok());
    const std::wstring taken = prefs.get_saved_jobs_folder() +
                               fmt::sprintf(L"%08d$", archive.get_archive_number()) + L"doc.ps";
    test_support::write_file(platform::to_utf8(taken), "somebody's file");
    EXPECT_FALSE(archive.extract_job_files(nullptr));
    EXPECT_EQ(archive.get_error_text(), format_text1(279, taken)) << "the file in the way is named";
    EXPECT_FALSE(archive.close());
    EXPECT_EQ(test_support::read_file(platform::to_utf8(taken)), "somebody's file");
}

// The same archive imported again under an archive number that came round
// again (a registry made anew): the first import's page file is in the way.
TEST_F(CJobArchiveTest, ASecondImportNamesTheFirstImportsFileInItsWay) {
    ASSERT_TRUE(export_job(exported_job(), true, true, nullptr));
    int32_t number = 0;
    {
        CJobArchive first(archive_path());
        ASSERT_TRUE(first.extract_job_files(nullptr));
        number = first.get_archive_number();
        ASSERT_TRUE(first.close());
    }
    const std::vector<std::string> after_first = restored_files();
    // The counter starts again at 1 (set_defaults), then runs up to just
    // before the first import's number.
    prefs.set_defaults();
    while (prefs.get_job_archive_list_key() < number - 1) {
    }
    CJobArchive second(archive_path());
    ASSERT_EQ(second.get_archive_number(), number);
    EXPECT_FALSE(second.extract_job_files(nullptr));
    EXPECT_EQ(second.get_error_text(), format_text1(279, prefs.get_saved_jobs_folder() +
                                                             fmt::sprintf(L"%08d$doc.ps", number)));
    EXPECT_FALSE(second.close());
    EXPECT_EQ(restored_files(), after_first)
        << "the first import's files stay, nothing of the second";
}

TEST_F(CJobArchiveTest, CancellingAnImportLeavesNothingRestored) {
    ASSERT_TRUE(export_job(exported_job(), true, true, nullptr));
    // At the start, then in the middle of the first page, after the spool file.
    for (const int cancel_at : {1, 6}) {
        SCOPED_TRACE(cancel_at);
        RecordingObserver observer(cancel_at);
        {
            CJobArchive archive(archive_path());
            ASSERT_TRUE(archive.is_ok());
            EXPECT_FALSE(archive.extract_job_files(&observer));
            EXPECT_EQ(observer.calls.back(), "cancelled");
            EXPECT_FALSE(archive.close());
        }
        EXPECT_EQ(restored_files(), std::vector<std::string>{});
    }
}

TEST_F(CJobArchiveTest, ArchivesThatCannotBeReadAreRefused) {
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        CJobArchive archive(archive_path());
        EXPECT_FALSE(archive.is_ok());
        RecordingObserver observer;
        EXPECT_FALSE(archive.extract_job_files(&observer));
        EXPECT_EQ(observer.calls, std::vector<std::string>{"failed"});
        EXPECT_EQ(archive.get_job(), nullptr);
        EXPECT_EQ(restored_files(), std::vector<std::string>{});
        return archive.get_error_text();
    };
    craft({{2, L"p.hvf", zlib_stream("page"), 4}}, 2);
    EXPECT_EQ(refused("a later format version"), get_text(275));

    // A chain that comes back to the job's directory.
    craft({});
    std::string bytes = test_support::read_file(platform::to_utf8(archive_path()));
    const std::string first = bytes.substr(12, 8);
    bytes.replace(bytes.size() - 8, 8, first);
    test_support::write_file(platform::to_utf8(archive_path()), bytes);
    EXPECT_EQ(refused("a directory cycle"), get_text(281));

    fs::remove(platform::to_utf8(archive_path()));
    EXPECT_EQ(refused("no file"), get_text(277));
}

// Names and lengths of an archive made elsewhere: a stored name climbing out
// of its folder lands inside it; names of no file, lengths beyond the file,
// and streams that do not match their length fail the import, which then
// leaves nothing restored.
TEST_F(CJobArchiveTest, CraftedEntriesAreContainedOrRefused) {
    const std::string page = "a page of raster";
    const std::string stream = zlib_stream(page);
    const struct {
        const char* name;
        StoredFile file;
        const char* restored_as; // null: the import fails
    } cases[] = {
        {"climbing name", {2, L"../../escape.hvf", stream, uint32_t(page.size())}, "$escape.hvf"},
        {"climbing in the other notation",
         {2, L"..\\..\\escape.hvf", stream, uint32_t(page.size())},
         "$escape.hvf"},
        {"absolute name", {2, L"/etc/cron.d/job", stream, uint32_t(page.size())}, "$job"},
        {"stored bytes as they are", {1, L"doc.ps", page, uint32_t(page.size()), 1}, "$doc.ps"},
        {"empty name", {2, L"", stream, uint32_t(page.size())}, nullptr},
        {"dot", {2, L".", stream, uint32_t(page.size())}, nullptr},
        {"dot dot", {2, L"..", stream, uint32_t(page.size())}, nullptr},
        {"unknown encoding", {2, L"p.hvf", stream, uint32_t(page.size()), 7}, nullptr},
        {"stream cut short",
         {2, L"p.hvf", stream.substr(0, stream.size() - 6), uint32_t(page.size())},
         nullptr},
        {"stream longer than the file",
         {2, L"p.hvf", zlib_stream(std::string(100000, 'z')), 10},
         nullptr},
        {"not a stream", {2, L"p.hvf", "plain bytes", 11}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        craft({c.file});
        {
            CJobArchive archive(archive_path());
            ASSERT_TRUE(archive.is_ok());
            const bool imported = archive.extract_job_files(nullptr);
            EXPECT_EQ(imported, c.restored_as != nullptr);
            if (imported) {
                const std::unique_ptr<Job> job = archive.get_job();
                std::wstring path;
                if (c.file.kind == 1)
                    path = job->spool_path;
                else if (c.file.kind == 2)
                    path = job->files.at(0).name;
                if (!path.empty()) {
                    EXPECT_EQ(test_support::read_file(platform::to_utf8(path)), page);
                }
            }
        }
        const std::vector<std::string> files = restored_files();
        if (c.restored_as == nullptr) {
            EXPECT_EQ(files, std::vector<std::string>{});
        } else {
            ASSERT_EQ(files.size(), 1u);
            EXPECT_TRUE(files[0].ends_with(c.restored_as)) << files[0];
            fs::remove_all(platform::to_utf8(prefs.get_saved_jobs_folder()));
            fs::remove_all(platform::to_utf8(prefs.get_riped_pages_folder()));
            fs::remove_all(platform::to_utf8(prefs.get_temp_files_folder()));
        }
    }
    EXPECT_FALSE(fs::exists(folders.program() / "escape.hvf"));
    EXPECT_FALSE(fs::exists(folders.program().parent_path() / "escape.hvf"));
}

// A file the rebuilt job names nowhere (a damaged kind tag sends it to the
// temporary files; a second original document takes the first one's place)
// is not left in this server's folders.
TEST_F(CJobArchiveTest, RestoredFilesTheJobDoesNotUseAreRemoved) {
    const std::string page = "a page of raster";
    const std::string stream = zlib_stream(page);
    const uint32_t length = uint32_t(page.size());
    craft({{1, L"first.ps", stream, length},
           {9, L"kind damaged.hvf", stream, length},
           {2, L"p.hvf", stream, length},
           {1, L"second.ps", stream, length}});
    CJobArchive archive(archive_path());
    ASSERT_TRUE(archive.is_ok());
    ASSERT_TRUE(archive.extract_job_files(nullptr));
    const std::unique_ptr<Job> job = archive.get_job();
    EXPECT_TRUE(job->spool_path.ends_with(L"$second.ps"));
    ASSERT_EQ(job->files.size(), 1u);
    std::vector<std::string> files = restored_files();
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files[0].ends_with("$p.hvf")) << files[0];
    EXPECT_TRUE(files[1].ends_with("$second.ps")) << files[1];
    EXPECT_TRUE(archive.close());
}

TEST_F(CJobArchiveTest, ImportedJobKeepsNoPathOfTheExportingServer) {
    // Only the pages are stored: the record's spool path is the other
    // server's and goes.
    Job job = exported_job();
    job.owned_files.push_back(L"/elsewhere/owned.tmp");
    ASSERT_TRUE(export_job(job, false, true, nullptr));
    CJobArchive archive(archive_path());
    ASSERT_TRUE(archive.extract_job_files(nullptr));
    const std::unique_ptr<Job> imported = archive.get_job();
    EXPECT_EQ(imported->spool_path, L"");
    EXPECT_TRUE(imported->owned_files.empty());
    ASSERT_EQ(imported->files.size(), 2u);
    for (const JobFileEntry& file : imported->files) {
        EXPECT_TRUE(file.name.starts_with(prefs.get_riped_pages_folder()))
            << platform::to_utf8(file.name);
    }
}

TEST(CJobArchiveEntryName, NumberedByTheArchive) {
    const struct {
        const wchar_t* stored;
        int32_t number;
        const wchar_t* expected;
    } cases[] = {
        {L"00000007$p1.hvf", 12, L"/f/00000012$p1.hvf"},
        {L"p1.hvf", 12, L"/f/00000012$p1.hvf"},
        {L"a$b.hvf", 3, L"/f/00000003$a$b.hvf"},
        {L"0000000$p1.hvf", 3, L"/f/00000003$0000000$p1.hvf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CJobArchive::make_entry_name(L"/f/", c.stored, c.number), c.expected);
    const std::wstring long_name = CJobArchive::make_entry_name(L"/f/", std::wstring(400, L'n'), 1);
    EXPECT_EQ(long_name.size(), 3 + 259u);
}

} // namespace
