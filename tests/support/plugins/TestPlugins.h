#pragma once
// The host side of our test plug-ins: puts built ".hvp" files into a test's
// "Plugins" folder; the English catalogue the build made, whose texts the
// loader's reports use, opens through BuildTree.h.

#include "support/BuildTree.h"

#include <filesystem>
#include <string>

namespace test_support {

// The folder the test plug-ins are built into.
std::filesystem::path test_plugin_folder();

// Copies <plugin>.hvp into folder (made when missing) as file_name, or as
// <plugin>.hvp when file_name is empty; answers the copy's path.
std::filesystem::path install_test_plugin(const std::filesystem::path& folder,
                                          const std::string& plugin,
                                          const std::string& file_name = "");

// The scripted interpreter (its comment dialect is at the top of
// ScriptedInterpreterPlugin.cpp) as the interpreter plug-in of a program
// folder: copied into its "Plugins" folder; answers the copy's path.
std::filesystem::path install_scripted_interpreter(const std::filesystem::path& program_folder);

} // namespace test_support
