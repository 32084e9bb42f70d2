#pragma once
// Writing and reading small files in a test's folder.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

inline void write_file(const std::filesystem::path& path, const std::string& text = "x") {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace test_support
