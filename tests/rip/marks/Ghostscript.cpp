/*
 * Runs the gs command in a child process and turns the page it renders into numbers a test can
 * check. run_ghostscript waits for the child before it reads the captured output, so a picture
 * named by the arguments is finished when it returns. read_pgm then loads that picture, and
 * marked_pixels counts the ink in it. Failures come back as values: exit code -1, or a raster of
 * width 0.
 */
#include "Ghostscript.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace marks_test {

GhostscriptRun run_ghostscript(const std::filesystem::path& folder,
                               const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Points into words, which must therefore be complete before this is filled and must outlive
    // the spawn.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::filesystem::path output = folder / "gs-output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Done after the open, so both streams share one file position and neither overwrites the
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    GhostscriptRun run;
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid)
        return run;
    // A gs ended by a signal has no exit status and counts as -1 too.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(output, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

int32_t GreyRaster::marked_pixels(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    int32_t marked = 0;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x)
            marked += at(x, y) < 255 ? 1 : 0;
    }
    return marked;
}

GreyRaster read_pgm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    in >> magic;
    // The header's numbers, skipping comment lines.
    auto next_number = [&in]() {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int32_t value = 0;
        in >> value;
        return value;
    };
    GreyRaster raster;
    const int32_t width = next_number();
    const int32_t height = next_number();
    const int32_t maximum = next_number();
    // Exactly one byte parts the header from the pixels. Skipping more blanks would eat a first
    // pixel of value 10 or 32.
    in.get();
    if (magic != "P5" || maximum != 255 || width <= 0 || height <= 0)
        return raster;
    raster.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!in.read(reinterpret_cast<char*>(raster.pixels.data()),
                 static_cast<std::streamsize>(raster.pixels.size())))
        return {};
    raster.width = width;
    raster.height = height;
    return raster;
}

} // namespace marks_test
