/*
 * Finds the program folder, the environment going before the path compiled in, and opens the
 * English texts from it.
 */
#include "support/BuildTree.h"

#include "foundation/TextCatalogue.h"
#include "platform/Unicode.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path built_program_folder() {
    // A variable set to nothing counts as unset.
    if (const char* folder = std::getenv("VARONYX_PROGRAM_DIR");
        folder != nullptr && *folder != '\0')
        return folder;
    return VARONYX_BUILT_PROGRAM_DIR;
}

bool open_english_catalogue() {
    return open_text_catalogue(
        platform::from_utf8((built_program_folder() / "Strings.ENGLISH").string()));
}

} // namespace test_support
