#pragma once
// The server's exception family. Every failure is thrown as one of these, by
// value, and caught by reference; each carries one complete wide text ready to
// be shown to the operator or logged.
//
//   osl_exception           the root; never thrown by itself
//   osl_logic_error         misuse by the caller: a fixed English text naming the operation
//   osl_runtime_error       a failure the user must understand: a catalogue text
//   osl_bad_file_error      a data file of a kind the server does not accept
//   osl_sys_error           a failed system call: the system's text and a context code

#include <cstdint>
#include <string>

class osl_exception {
public:
    virtual ~osl_exception() = default;
    // A copy of the message.
    virtual std::wstring what() const { return message_; }

protected:
    explicit osl_exception(std::wstring message) : message_(std::move(message)) {}
    osl_exception(const osl_exception&) = default;
    osl_exception& operator=(const osl_exception&) = default;

private:
    std::wstring message_;
};

class osl_logic_error : public osl_exception {
public:
    explicit osl_logic_error(std::wstring message) : osl_exception(std::move(message)) {}
};

class osl_runtime_error : public osl_exception {
public:
    explicit osl_runtime_error(std::wstring message) : osl_exception(std::move(message)) {}
};

class osl_bad_file_error : public osl_runtime_error {
public:
    explicit osl_bad_file_error(std::wstring message) : osl_runtime_error(std::move(message)) {}
};

class osl_sys_error : public osl_exception {
public:
    // code: the Win32 error code of the failed call; context: the call site's
    // code such as "FS-3", or null. The message is the first line of the
    // system's text for the code, then " (context)" when a context is given.
    osl_sys_error(uint32_t code, const wchar_t* context);

    uint32_t code() const { return code_; }

    // The message made from a system text: its first line without the line
    // end, then " (context)" when context is not null.
    static std::wstring compose_message(const std::wstring& system_text, const wchar_t* context);

private:
    uint32_t code_;
};
