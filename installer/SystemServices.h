#pragma once
// The installer's services over this machine: files and folders found as
// Windows finds them (a name missing in the case given is looked for without
// regard to case), the ELF version block, the advisory lock the running
// server holds on its program file, and the process's current folder. The
// message boxes are the window's (window/WindowMessageBoxes.h).

#include "InstallerServices.h"

namespace mendrel {

class SystemFileSystem final : public FileSystem {
public:
    bool exists(const std::string& path) override;
    bool is_file(const std::string& path) override;
    bool move_file(const std::string& from, const std::string& to) override;
    bool move_folder(const std::string& from, const std::string& to) override;
    void remove_empty_folder(const std::string& path) override;

    // path in its on-disk spelling: each component that is missing as given
    // but present in another case takes that case.
    static std::string on_disk(const std::string& path);
};

class SystemVersionReader final : public VersionReader {
public:
    std::optional<ProgramVersion> read(const std::string& program) override;
};

// The server holds a shared advisory lock (flock) on its program file while
// it runs; a running program's file cannot be opened for writing either.
class SystemProgramLock final : public ProgramLock {
public:
    bool can_open_exclusively(const std::string& path) override;
};

class SystemCurrentFolder final : public CurrentFolder {
public:
    std::optional<std::string> get() override;
};

} // namespace mendrel
