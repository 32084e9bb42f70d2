#pragma once
// Programs started through the server's one process start, so that every
// child of the process, a plug-in's among them, is started by the server's
// one starter thread and dies with the server as the server's own do; and
// helper threads counted in the process's one budget of them, so that a
// plug-in's helpers and the server's together stay within it.
// Implemented by the server; callable from any thread; nothing here throws.

#include "foundation/IHvUnknown.h"

#include <cstdint>

// What to start: an argument vector, never a shell.
struct HvProgramStart {
    // arguments[0] is the program: a path, or a bare name looked for along
    // PATH.
    const char* const* arguments = nullptr;
    int32_t argument_count = 0;
    // Where the child starts; null or empty for the server's current folder.
    const char* working_folder = nullptr;
    // descriptor_count pairs {the child's number, the caller's descriptor}:
    // the descriptors the child gets beside standard input, output and error.
    const int32_t* descriptors = nullptr;
    int32_t descriptor_count = 0;
    // False for a program that must outlive the server.
    bool ends_with_server = true;
};

class IHvProcessServices : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvProcessServices";
    static constexpr const char* interface_name = interface_name_text;

    // Starts the program and answers its process id, which the caller reaps
    // (waitpid); -1 when it could not be started, with the errno value in
    // *error.
    virtual int32_t StartProgram(const HvProgramStart* start, int32_t* error) = 0;
    // Takes up to wanted helper threads from the budget and answers how many
    // were granted (0 when none is left); the caller starts no more than
    // that, and gives them back with ReturnHelpers once they have ended.
    virtual int32_t TakeHelpers(int32_t wanted) = 0;
    virtual void ReturnHelpers(int32_t count) = 0;

protected:
    ~IHvProcessServices() = default;
};
