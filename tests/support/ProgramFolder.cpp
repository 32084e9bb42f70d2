/*
 * Makes the folder tree on construction and colour folders on request; root_, program_ and home_
 * initialise in that order, so the variable names an existing folder.
 */
#include "support/ProgramFolder.h"

namespace test_support {

namespace {

std::filesystem::path made(const std::filesystem::path& path) {
    std::filesystem::create_directories(path);
    return path;
}

} // namespace

ScopedProgramFolder::ScopedProgramFolder()
    : program_(made(root_.path() / "program")), home_("VARONYX_HOME", program_.c_str()) {}

std::filesystem::path ScopedProgramFolder::colour(const std::filesystem::path& relative) const {
    return made(root_.path() / "Color" / relative);
}

} // namespace test_support
