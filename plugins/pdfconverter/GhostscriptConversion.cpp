#include "GhostscriptConversion.h"

#include "GhostscriptMessages.h"

#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

namespace pdf_converter {

namespace {

// Ghostscript reads a damaged PDF as far as it can and still ends well; a
// file it could not open at all it says so of.
constexpr char no_pages[] = "No pages will be processed";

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
    return "Ghostscript ended with exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

} // namespace

ConversionResult convert_pdf(const std::string& program, const std::string& pdf_path,
                             const std::function<bool(std::string_view)>& sink, const ConversionLimits& limits) {
    ConversionResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.error = "no pipe for the converter";
        return result;
    }
    FILE* errors = std::tmpfile();
    if (errors != nullptr)
        ::fcntl(fileno(errors), F_SETFD, FD_CLOEXEC);
    const int no_input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // SAFER: the file may read only what it is given. The PostScript goes
    // to standard output, Ghostscript's own messages to its error output;
    // not quiet, since only then does it say what it repaired in a file.
    platform::ChildSpec child;
    child.arguments = {program, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
                       "-sDEVICE=ps2write", "-sOutputFile=-", "-sstdout=%stderr", "-f", pdf_path};
    child.descriptors = {{STDOUT_FILENO, out[1]}};
    if (no_input >= 0)
        child.descriptors.push_back({STDIN_FILENO, no_input});
    if (errors != nullptr)
        child.descriptors.push_back({STDERR_FILENO, fileno(errors)});
    const pid_t pid = platform::start_child(child);
    ::close(out[1]);
    if (no_input >= 0)
        ::close(no_input);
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
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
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
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const GhostscriptMessages said = read_ghostscript_messages(error_output(errors));
    const bool wanted = !result.stopped && !timed_out;
    result.converted = wanted && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                       said.said.find(no_pages) == std::string::npos;
    result.damaged = result.converted && said.damaged;
    if (timed_out)
        result.error = "it took longer than " + std::to_string(limits.time_limit.count() / 1000) + " seconds";
    else if (!result.converted && wanted)
        result.error = said.said.empty() ? ending(status) : said.said;
    if (errors != nullptr)
        std::fclose(errors);
    return result;
}

} // namespace pdf_converter
