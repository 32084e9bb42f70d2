// The page previewer's reading of the command line the preview window
// gives it: the page path is always the last argument, even when it begins
// like an option.

#include "PreviewerArguments.h"

#include <gtest/gtest.h>

namespace {

// Runs a table of argument vectors through read_previewer_arguments and compares the language, the
// page paths and the shown index with the expected ones. The last argument gives the folder and,
// without /V names, the page itself. With /V names, their file parts are joined to that folder, so
// /V../../etc/x beside /rip/a.pyr becomes /rip/x. An index past the end falls back to the last
// page: /N7 with two pages shows 1.
TEST(PreviewerArgumentsTest, ThePagesAndTheShownOneAreReadFromTheArguments) {
    const struct {
        const char* name;
        std::vector<const char*> argv;
        bool read;
        std::string language;
        std::vector<std::string> paths;
        int shown;
    } cases[] = {
        {"one page",
         {"Previewer", "/LENGLISH", "/rip/00000012 001.pyr"},
         true,
         "ENGLISH",
         {"/rip/00000012 001.pyr"},
         0},
        {"three pages",
         {"Previewer", "/L", "/Va.pyr", "/Vb.pyr", "/Vc.pyr", "/N1", "/rip/b.pyr"},
         true,
         "",
         {"/rip/a.pyr", "/rip/b.pyr", "/rip/c.pyr"},
         1},
        {"a path that looks like options",
         {"Previewer", "/lFrench", "/var/n/v.pyr"},
         true,
         "French",
         {"/var/n/v.pyr"},
         0},
        {"a name cannot leave the folder",
         {"Previewer", "/V../../etc/x", "/N0", "/rip/a.pyr"},
         true,
         "",
         {"/rip/x"},
         0},
        {"index out of range",
         {"Previewer", "/Va", "/Vb", "/N7", "/rip/a"},
         true,
         "",
         {"/rip/a", "/rip/b"},
         1},
        {"no page", {"Previewer"}, false, "", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto arguments = read_previewer_arguments(int(c.argv.size()), c.argv.data());
        ASSERT_EQ(arguments.has_value(), c.read);
        // The row with no page expects an empty result, so there is nothing to dereference and its
        // remaining columns are not compared.
        if (!arguments)
            continue;
        EXPECT_EQ(arguments->language, c.language);
        EXPECT_EQ(arguments->page_paths(), c.paths);
        EXPECT_EQ(arguments->shown, c.shown);
    }
}

} // namespace
