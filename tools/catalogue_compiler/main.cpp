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

#include "platform/AtomicSave.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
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
    platform::SaveRules rules;
    rules.mode = 0644;
    if (const int error = platform::save_file(path, bytes.data(), bytes.size(), rules))
        throw CatalogueError("cannot write " + path + ": " + std::strerror(error));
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
