// A calibration program of the tests, started in place of Calibrate. It
// writes its arguments, one a line, to "arguments.txt" beside it, and then
// does what the printer name (its second argument) begins with:
//   "dies"   reports its start, then ends without reporting its finish;
//   "forges" has a child of its own (holding the channel) report a finish,
//            waits for it, then logs "after the forgery" and finishes;
//   else     reports its start and its finish.

#include "platform/CalibrationChannel.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ch = calibration_channel;

int main(int argc, char** argv) {
    const std::string self = argv[0];
    const std::string folder = self.substr(0, self.rfind('/') + 1);
    if (FILE* out = std::fopen((folder + "arguments.txt").c_str(), "w")) {
        for (int i = 1; i < argc; ++i)
            std::fprintf(out, "%s\n", argv[i]);
        std::fclose(out);
    }
    const std::string name = argc > 2 ? argv[2] : "";
    const int fd = ch::program_descriptor;
    if (name.rfind("dies", 0) == 0) {
        ch::send(fd, ch::started);
        std::_Exit(3);
    }
    if (name.rfind("forges", 0) == 0) {
        ch::send(fd, ch::started);
        const pid_t child = fork();
        if (child == 0) {
            ch::send(fd, ch::finished);
            std::_Exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ch::send(fd, ch::log_info, L"after the forgery");
        ch::send(fd, ch::finished);
        return 0;
    }
    ch::send(fd, ch::started);
    ch::send(fd, ch::finished);
    return 0;
}
