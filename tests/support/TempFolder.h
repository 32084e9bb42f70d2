#pragma once
// A fresh temporary folder for one test, removed with everything in it when the
// test ends; and a registry file of the test's own inside such a folder.

#include <filesystem>

namespace test_support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

private:
    std::filesystem::path path_;
};

// Points VARONYX_REGISTRY at a new file for the test's lifetime and makes the
// process's shared registry store reopen from it.
class ScopedRegistry {
public:
    ScopedRegistry();
    ~ScopedRegistry();

    const std::filesystem::path& file() const { return file_; }

private:
    TempFolder folder_;
    std::filesystem::path file_;
};

} // namespace test_support
