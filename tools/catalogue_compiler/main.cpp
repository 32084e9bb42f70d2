// catalogue_compiler: turns a catalogue source (see CatalogueSource.h) into a
// text catalogue file that the server reads.
//
//   catalogue_compiler [--utf16 | --8bit] [--little-endian | --big-endian] SOURCE OUTPUT
//
// The defaults, UTF-16 little-endian, are what the server ships. The output is
// written to OUTPUT.tmp, flushed to disk and renamed over OUTPUT, so a failed
// run never leaves half a catalogue behind.
#include "CatalogueSource.h"
#include "CatalogueWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace catalogue_compiler;

namespace {

int usage() {
    std::cerr << "usage: catalogue_compiler [--utf16 | --8bit] [--little-endian | --big-endian] "
                 "SOURCE OUTPUT\n";
    return 2;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CatalogueError("cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw CatalogueError("cannot create " + tmp + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            throw CatalogueError("cannot write " + tmp + ": " + reason);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(tmp.c_str());
        throw CatalogueError("cannot finish " + path + ": " + reason);
    }
}

} // namespace

int main(int argc, char** argv) {
    TextKind kind = TextKind::utf16;
    platform::ByteOrder order = platform::ByteOrder::little_endian;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--utf16")
            kind = TextKind::utf16;
        else if (arg == "--8bit")
            kind = TextKind::eight_bit;
        else if (arg == "--little-endian")
            order = platform::ByteOrder::little_endian;
        else if (arg == "--big-endian")
            order = platform::ByteOrder::big_endian;
        else if (arg.rfind("--", 0) == 0)
            return usage();
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        return usage();
    try {
        const auto entries = parse_catalogue_source(read_file(paths[0]));
        write_file(paths[1], write_catalogue(entries, order, kind));
    } catch (const CatalogueError& e) {
        std::cerr << paths[0] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
