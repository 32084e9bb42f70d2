// The server's "name|pattern|" file filters in the file dialog's form.

#include "Win/layer/FileFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, TheNamesCarryThePatternsAndAreJoinedForTheDialog) {
    struct Case {
        const wchar_t* pairs;
        const char* expected;
    };
    // The third case ends in a name with no pattern after it: "Orphan (*.o)" is left out and only
    // the complete pair before it counts. An empty string gives an empty filter.
    const Case cases[] = {
        {L"Job Archive (*.hva)|*.hva|All Files (*.*)|*.*||",
         "Job Archive (*.hva);;All Files (*.*)"},
        {L"All Files (*.*)|*.*||", "All Files (*.*)"},
        {L"Text (*.txt)|*.txt|Orphan (*.o)|", "Text (*.txt)"},
        {L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_dialog_filter(c.pairs).toStdString(), c.expected) << c.expected;
}

} // namespace
