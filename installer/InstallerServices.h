#pragma once
// What the patch installer asks of its surroundings, injected so that its
// checks and moves run in tests without a window or a real installation:
// the registry store, files and folders, a program's version block, the
// exclusive open that tells whether the server runs, message boxes and the
// current folder. SystemServices.h holds the real ones.
//
// Paths are narrow strings (UTF-8, "/" separated). Everything runs on the
// installer's one thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class RegistryStore;
}

namespace mendrel {

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Whether a file or folder of that name exists.
    virtual bool exists(const std::string& path) = 0;
    virtual bool is_file(const std::string& path) = 0;
    // One rename that replaces an existing target file and never copies
    // between file systems: on failure the target is as it was.
    virtual bool move_file(const std::string& from, const std::string& to) = 0;
    // Moves a folder to a name that does not exist yet; across file systems
    // by copying it whole before the original goes.
    virtual bool move_folder(const std::string& from, const std::string& to) = 0;
    // Removes a folder only when it is empty; failure is not reported.
    virtual void remove_empty_folder(const std::string& path) = 0;
};

// The four 16-bit parts of a program's file version, most significant first,
// and the press model the build was made for ("" when it names none).
struct ProgramVersion {
    std::array<uint16_t, 4> parts{};
    std::string press_model;
};

class VersionReader {
public:
    virtual ~VersionReader() = default;
    // Nothing when the file has no readable version block.
    virtual std::optional<ProgramVersion> read(const std::string& program) = 0;
};

class ProgramLock {
public:
    virtual ~ProgramLock() = default;
    // Whether the file can be opened for reading and writing with nobody else
    // holding it; the file is let go again at once.
    virtual bool can_open_exclusively(const std::string& path) = 0;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with an OK button and no icon.
    virtual void show(const std::string& text, const std::string& caption) = 0;
};

class CurrentFolder {
public:
    virtual ~CurrentFolder() = default;
    // The process's current folder, nothing when it cannot be read.
    virtual std::optional<std::string> get() = 0;
};

// The installer's services; none is owned. registry is null when the store
// could not be opened, which the checks treat as a missing value.
struct InstallerServices {
    platform::RegistryStore* registry = nullptr;
    FileSystem& files;
    VersionReader& versions;
    ProgramLock& lock;
    MessageBoxes& messages;
    CurrentFolder& current_folder;
};

} // namespace mendrel
