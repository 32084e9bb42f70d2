// A stand-in for an installed server program of a given version (its version
// block comes from the build): while it runs it holds its own program file as
// the server does, says "running" on its standard output, and it ends when
// its standard input closes.

#include "platform/FileHold.h"
#include "platform/ProgramFolder.h"

#include <cstdio>
#include <unistd.h>

int main() {
    platform::FileHold hold;
    if (hold.take(platform::executable_path(), false) != 0)
        return 2;
    std::puts("running");
    std::fflush(stdout);
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    return 0;
}
