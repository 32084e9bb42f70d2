#include "GhostscriptConversion.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <vector>

extern char** environ;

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

// The first line that says something, without its indentation.
std::string first_line(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            return line.substr(first);
        start = end + 1;
    }
    return {};
}

} // namespace

ConversionResult convert_pdf(const std::string& program, const std::string& pdf_path,
                             const std::function<bool(std::string_view)>& sink) {
    ConversionResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        result.error = "no pipe for the converter";
        return result;
    }
    FILE* errors = std::tmpfile();
    // SAFER: the file may read only what it is given. The PostScript goes
    // to standard output, Ghostscript's own messages to its error output.
    std::vector<std::string> args = {program, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dNOPROMPT",
                                     "-sDEVICE=ps2write", "-sOutputFile=-", "-sstdout=%stderr",
                                     "-f", pdf_path};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (errors != nullptr)
        posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (failed != 0) {
        ::close(out[0]);
        if (errors != nullptr)
            std::fclose(errors);
        result.error = "Ghostscript (" + program + ") could not be started";
        return result;
    }
    bool wanted = true;
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!sink(std::string_view(buffer, size_t(n)))) {
            wanted = false;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string said = error_output(errors);
    result.converted = wanted && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                       said.find(no_pages) == std::string::npos;
    if (!result.converted && wanted)
        result.error = first_line(said);
    if (errors != nullptr)
        std::fclose(errors);
    return result;
}

} // namespace pdf_converter
