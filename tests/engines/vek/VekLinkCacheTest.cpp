// The link cache: a second link of the same chain comes from its file, with
// the same pixels; anything the link depends on makes a new one; a file that
// is not the link's own is computed again and replaced.
#include "EngineFixture.h"

#include "VekLinkCache.h"

#include "colour/engine/VEKEngineApi.h"
#include "support/CatalogueFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace vek_test {
namespace {

// The chain that most tests here link. Its second name is also the one whose profile file gets a
// new time stamp below.
const std::vector<std::string> proof = {"Short Run Color", "Bond Paper"};

// A page of 8-bit CMYK through the link.
std::vector<uint8_t> page_through(const VekLink& link) {
    // Holds 100000 pixels of four bytes. The count given to convert is in pixels, so the two must
    // change together.
    std::vector<uint8_t> page(4 * 100000);
    // The multiply and shift scatter the bytes: the first three are 0, 187 and 119. The same page
    // comes out on each call, so two links can be compared by their output alone.
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t((i * 2654435761u) >> 13);
    // Source and target are the same buffer, so this also runs the conversion in place. It is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(
        link.convert(page.data(), vek::format_8_bit, page.data(), vek::format_8_bit, 100000, {}));
    return page;
}

class VekLinkCacheTest : public EngineFixture {};

TEST_F(VekLinkCacheTest, TheSecondLinkComesFromTheCacheWithTheSamePixels) {
    ProgressLog::reset();
    const auto cold = make_link(proof, 0, ProgressLog::progress());
    ASSERT_NE(cold, nullptr);
    // Many progress calls are the sign that the link was sampled. The other tests tell a computed
    // link from a cached one by this count.
    EXPECT_GT(ProgressLog::calls.size(), 50u);
    EXPECT_EQ(cached_files(), 1u);

    ProgressLog::reset();
    const auto cached = make_link(proof, 0, ProgressLog::progress());
    ASSERT_NE(cached, nullptr);
    // An ASSERT, because the next line indexes the first call and would read past an empty list.
    ASSERT_EQ(ProgressLog::calls.size(), 1u) << "nothing sampled";
    EXPECT_EQ(ProgressLog::calls[0].done, ProgressLog::calls[0].total);
    EXPECT_EQ(page_through(*cached), page_through(*cold));

    // A stop asked for when the cache answers makes no link either.
    ProgressLog::reset(1);
    EXPECT_EQ(make_link(proof, 0, ProgressLog::progress()), nullptr);
}

TEST_F(VekLinkCacheTest, WhatALinkDependsOnMakesANewOne) {
    ASSERT_NE(make_link(proof, 0), nullptr);
    const std::string paper = destination("Bond Paper");
    // The changes add up, since none is undone. The second case goes back to intent 0, so it
    // differs from the first link by the profile's time alone, and the third keeps that time and
    // differs from the second by the ink limit alone.
    const struct {
        const char* name;
        std::function<void()> change;
        int intent;
    } cases[] = {
        {"another intent", [] {}, 3},
        {"a profile written again",
         [&] {
             const std::string& path = paper;
             struct stat st;
             ASSERT_EQ(::stat(path.c_str(), &st), 0);
             // The access time is kept and the modification time moves on by 60 seconds. The
             // profile's bytes stay the same, so a new link here shows that the file's time
             // counts, and the test need not wait for the clock.
             const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 60, st.st_mtim.tv_nsec}};
             ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         0},
        {"another ink limit",
         [] {
             vek_engine::update_settings(
                 [](vek_engine::Settings& s, int v) { s.total_ink_limit = v; }, 240);
         },
         0},
    };
    // Counts the link made above. The cases then expect 2, 3 and 4 files: a new link is added
    // beside the older ones and does not replace them.
    size_t files = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        ProgressLog::reset();
        ASSERT_NE(make_link(proof, c.intent, ProgressLog::progress()), nullptr);
        // A single call would mean that the cache had answered with a link made before the change.
        EXPECT_GT(ProgressLog::calls.size(), 1u) << "sampled again";
        EXPECT_EQ(cached_files(), ++files);
    }
}

TEST_F(VekLinkCacheTest, AFileThatIsNotTheLinksOwnIsComputedAgainAndReplaced) {
    ASSERT_NE(make_link(proof, 0), nullptr);
    // Must be taken while the folder holds one file. Directory order is unspecified, so once the
    // second chain is linked the first entry could be either file.
    const auto file = (*std::filesystem::directory_iterator(cache_folder())).path();
    const std::string good = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Another chain's link under this chain's name.
    ASSERT_NE(make_link({"Short Run Color", "Film Paper"}, 0), nullptr);
    // With two files in the folder, the one that is not this chain's belongs to the other chain.
    std::filesystem::path other;
    for (const auto& entry : std::filesystem::directory_iterator(cache_folder()))
        if (entry.path() != file)
            other = entry.path();

    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"cut short", [&] { std::filesystem::resize_file(file, good.size() / 2); }},
        {"not a profile",
         [&] { test_support::write_file(file.parent_path(), file.filename().string(), "junk"); }},
        {"another chain's link",
         [&] {
             // The copied file is a sound link, only for other profiles, so checking that it can
             // be read is not enough to refuse it. Without overwrite_existing the copy would
             // throw, because the target exists.
             std::filesystem::copy_file(other, file,
                                        std::filesystem::copy_options::overwrite_existing);
         }},
    };
    // Each round leaves a replaced file behind, which is what the next damage is applied to.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        ProgressLog::reset();
        ASSERT_NE(make_link(proof, 0, ProgressLog::progress()), nullptr);
        EXPECT_GT(ProgressLog::calls.size(), 1u) << "sampled again";
        ProgressLog::reset();
        ASSERT_NE(make_link(proof, 0, ProgressLog::progress()), nullptr);
        // One call means that this link came from the file, so the link before it must have
        // written a good one over the damage.
        EXPECT_EQ(ProgressLog::calls.size(), 1u) << "the file was replaced";
    }
}

TEST_F(VekLinkCacheTest, ALinkIsMadeWhereTheCacheCannotBeWritten) {
    // A file where the cache folder should be.
    std::filesystem::create_directories(cache_folder().parent_path());
    test_support::write_file(cache_folder().parent_path(), cache_folder().filename().string(),
                             "in the way");
    EXPECT_NE(make_link(proof, 0), nullptr);
    // The obstacle must survive: the engine may go without a cache but may not delete what stands
    // in its place.
    EXPECT_TRUE(std::filesystem::is_regular_file(cache_folder()));
}

} // namespace
} // namespace vek_test
