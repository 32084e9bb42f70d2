#include "SystemLogPrinter.h"

#include "platform/Unicode.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

SystemLogPrinter::SystemLogPrinter(std::wstring path) : path_(std::move(path)) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(platform::to_utf8(path_), ec);
    start_ = ec ? 0 : size;
}

void SystemLogPrinter::print_new_lines() {
    std::ifstream file(platform::to_utf8(path_), std::ios::binary);
    if (!file)
        return;
    // A log cleared meanwhile starts again from its beginning.
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(platform::to_utf8(path_), ec);
        !ec && size < start_)
        start_ = 0;
    file.seekg(static_cast<std::streamoff>(start_));
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Up to the last whole line: CR LF as UTF-16LE, at an even offset. A line
    // still being written is printed next time.
    size_t whole = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 2)
        if (bytes[at] == '\r' && bytes[at + 1] == 0 && bytes[at + 2] == '\n' && bytes[at + 3] == 0)
            whole = at + 4;
    bytes.resize(whole);
    start_ += whole;
    const std::wstring text = platform::from_utf16(
        platform::utf16_from_bytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                   platform::ByteOrder::little_endian));
    // Each line: time, tab, message, tab, 1 for an error or 0, CR LF.
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find(L"\r\n", begin);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(begin, end - begin);
        begin = end + 2;
        const size_t first_tab = line.find(L'\t');
        const size_t last_tab = line.rfind(L'\t');
        if (first_tab == std::wstring::npos || last_tab == first_tab) {
            std::cout << platform::to_utf8(line) << '\n';
            continue;
        }
        const bool error = line.substr(last_tab + 1) == L"1";
        std::cout << platform::to_utf8(line.substr(0, first_tab)) << "  " << (error ? "ERROR " : "")
                  << platform::to_utf8(line.substr(first_tab + 1, last_tab - first_tab - 1))
                  << '\n';
    }
    std::cout.flush();
}
