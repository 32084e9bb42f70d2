#pragma once
// The application's part of starting the server, before its window exists
// and before the core's start-up: hold the program file for the run and record
// where it is (the registry's "Path", for the patch installer), load the
// preferences, choose the language, open its catalogue and resource library,
// and refuse to start while the roles record is damaged. end undoes it after
// the core's shut-down.
//
// The window program's application object makes these calls.
//
// Runs on the user-interface thread, before any other thread of the server.

#include "core/LanguageSelector.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileHold.h"

#include <string>

class ServerStart {
public:
    explicit ServerStart(LanguageUi& ui);
    ~ServerStart();
    ServerStart(const ServerStart&) = delete;
    ServerStart& operator=(const ServerStart&) = delete;

    // Throws osl_runtime_error with the text to show when the server cannot
    // start: the language resources cannot be set up, or the roles record is
    // damaged (catalogue text 879). The preferences object must exist.
    void begin();
    // Frees the language library and lets the program file go.
    void end();

    const LanguageSelector& get_language_selector() const { return selector_; }
    // Whether the program file is held against the patch installer (which
    // finds it through the value "Path" the start records).
    bool holds_program_file() const { return program_hold_.is_held(); }

private:
    void hold_program_file();
    static void record_program_path(const std::wstring& program);
    void open_language();

    LanguageSelector selector_;
    platform::FileHold program_hold_;
    platform::DynamicLibrary language_library_;
};
