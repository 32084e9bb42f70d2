#include "GhostscriptConversion.h"

#include "GhostscriptMessages.h"

#include "PluginKit.h"
#include "platform/FullIo.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace pdf_converter {

namespace {

// Ghostscript reads a damaged PDF as far as it can and still ends well; a
// file it could not open at all it says so of.
constexpr char no_pages[] = "No pages will be processed";
// What Ghostscript says of a protected file it was given no password for, or
// a wrong one.
constexpr char password_needed[] = "requires a password";
constexpr char password_wrong[] = "Password did not work";

// The program that makes the password known to the PDF interpreter, which
// looks for it on the dictionary stack: a hex string, so that no character
// of it needs quoting.
std::string password_program(const std::string& password) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string program = "/PDFPassword <";
    for (const unsigned char c : password) {
        program += digits[c >> 4];
        program += digits[c & 15];
    }
    return program + "> def\n";
}

// Hands the text to a new pipe, whose read end is the answer (-1 when it
// cannot be made). Written before the child starts, so that nothing can
// block or meet a closed reader; the text is far below a pipe's capacity.
int pipe_holding(const std::string& text) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    const bool written = platform::write_fully(ends[1], text.data(), text.size()) == 0;
    ::close(ends[1]);
    if (!written) {
        ::close(ends[0]);
        return -1;
    }
    return ends[0];
}

std::string error_output(FILE* file) {
    std::string text;
    if (file == nullptr)
        return text;
    char buffer[4096];
    std::rewind(file);
    for (size_t n; text.size() < 65536 && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

// Why Ghostscript ended badly when it said nothing of the file.
std::string ending(int status) {
    if (WIFSIGNALED(status))
        return "Ghostscript was ended by signal " + std::to_string(WTERMSIG(status));
    return "Ghostscript ended with exit code " +
           std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

} // namespace

ConversionResult convert_pdf(const std::string& program, const std::string& pdf_path,
                             const std::string& password,
                             const std::function<bool(std::string_view)>& sink,
                             const ConversionLimits& limits) {
    ConversionResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.error = "no pipe for the converter";
        return result;
    }
    FILE* errors = std::tmpfile();
    if (errors != nullptr)
        ::fcntl(fileno(errors), F_SETFD, FD_CLOEXEC);
    const int input = password.empty() ? ::open("/dev/null", O_RDONLY | O_CLOEXEC)
                                       : pipe_holding(password_program(password));
    if (input < 0 && !password.empty()) {
        ::close(out[0]);
        ::close(out[1]);
        if (errors != nullptr)
            std::fclose(errors);
        result.error = "no pipe for the converter";
        return result;
    }
    // SAFER: the file may read only what it is given. The PostScript goes
    // to standard output, Ghostscript's own messages to its error output;
    // not quiet, since only then does it say what it repaired in a file.
    // The password, when there is one, comes first from standard input.
    platform::ChildSpec child;
    child.arguments = {program,      "-dSAFER",           "-dBATCH",        "-dNOPAUSE",
                       "-dNOPROMPT", "-sDEVICE=ps2write", "-sOutputFile=-", "-sstdout=%stderr"};
    if (!password.empty())
        child.arguments.push_back("-");
    child.arguments.insert(child.arguments.end(), {"-f", pdf_path});
    child.descriptors = {{STDOUT_FILENO, out[1]}};
    if (input >= 0)
        child.descriptors.push_back({STDIN_FILENO, input});
    if (errors != nullptr)
        child.descriptors.push_back({STDERR_FILENO, fileno(errors)});
    const pid_t pid = plugin_kit::start_child(child);
    ::close(out[1]);
    if (input >= 0)
        ::close(input);
    if (pid < 0) {
        ::close(out[0]);
        if (errors != nullptr)
            std::fclose(errors);
        result.error = "Ghostscript (" + program + ") could not be started";
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + limits.time_limit;
    bool timed_out = false;
    char buffer[65536];
    for (;;) {
        if (limits.stop_wanted()) {
            result.stopped = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            timed_out = true;
            break;
        }
        pollfd ready{out[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, 100);
        if (polled < 0 && errno != EINTR)
            break;
        if (polled <= 0)
            continue;
        const ssize_t n =
            platform::retry_interrupted([&] { return ::read(out[0], buffer, sizeof buffer); });
        if (n <= 0)
            break;
        if (!sink(std::string_view(buffer, size_t(n)))) {
            result.stopped = true;
            break;
        }
    }
    if (result.stopped || timed_out)
        ::kill(pid, SIGKILL);
    ::close(out[0]);
    int status = 0;
    platform::retry_interrupted([&] { return ::waitpid(pid, &status, 0); });
    const GhostscriptMessages said = read_ghostscript_messages(error_output(errors));
    const bool wanted = !result.stopped && !timed_out;
    result.converted = wanted && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                       said.said.find(no_pages) == std::string::npos;
    result.damaged = result.converted && said.damaged;
    result.password_refused = !result.converted && wanted &&
                              (said.said.find(password_needed) != std::string::npos ||
                               said.said.find(password_wrong) != std::string::npos);
    if (timed_out)
        result.error =
            "it took longer than " + std::to_string(limits.time_limit.count() / 1000) + " seconds";
    else if (!result.converted && wanted)
        result.error = said.said.empty() ? ending(status) : said.said;
    if (errors != nullptr)
        std::fclose(errors);
    return result;
}

} // namespace pdf_converter
