#include "core/StoredListFile.h"

#include "core/CoreLog.h"
#include "foundation/Archive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/UniqueNames.h"
#include "foundation/osl_exception.h"
#include "platform/FileOps.h"
#include "platform/FileStatus.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"
#include "platform/Win32Error.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <optional>

namespace {

// The byte-order word alone holds no record.
constexpr uint64_t smallest_list_with_records = 5;

// Whether the two files hold the same bytes; false when either cannot be read.
bool same_contents(const std::wstring& a, const std::wstring& b) {
    const auto native_a = platform::kernel_path(a), native_b = platform::kernel_path(b);
    if (!native_a || !native_b)
        return false;
    std::ifstream in_a(*native_a, std::ios::binary), in_b(*native_b, std::ios::binary);
    if (!in_a || !in_b)
        return false;
    char piece_a[16384], piece_b[16384];
    for (;;) {
        in_a.read(piece_a, sizeof piece_a);
        in_b.read(piece_b, sizeof piece_b);
        const std::streamsize got = in_a.gcount();
        if (got != in_b.gcount() || !std::equal(piece_a, piece_a + got, piece_b))
            return false;
        if (got == 0 || in_a.eof() || in_b.eof())
            return in_a.eof() && in_b.eof() && !in_a.bad() && !in_b.bad();
    }
}

// A copy kept at an earlier start of the same damaged file, or "".
std::wstring earlier_copy(const std::wstring& path, uint64_t size) {
    for (const std::wstring& candidate : unique_file_candidates(damaged_list_copy_name(path))) {
        platform::FileStatus status;
        if (platform::get_file_status(candidate, status) == platform::ERROR_SUCCESS &&
            status.size == size && same_contents(path, candidate))
            return candidate;
    }
    return {};
}

void keep_copy(const std::wstring& path) {
    platform::FileStatus status;
    if (platform::get_file_status(path, status) != platform::ERROR_SUCCESS ||
        status.size < smallest_list_with_records)
        return;
    // A file that stays damaged from start to start is kept once.
    if (const std::wstring kept = earlier_copy(path, status.size); !kept.empty()) {
        log_error_line(format_text2(0x70021, path, kept));
        return;
    }
    std::wstring copy = damaged_list_copy_name(path);
    // The name is taken first, so that no copy of an earlier damage is ever
    // replaced; the bytes then go over that empty file whole or not at all.
    if (!create_unique_file(copy)) {
        log_error_line(format_text1(0x70022, path));
        return;
    }
    if (platform::copy_file(path, copy, true) != platform::ERROR_SUCCESS) {
        (void)platform::remove_file(copy);
        log_error_line(format_text1(0x70022, path));
        return;
    }
    log_error_line(format_text2(0x70021, path, copy));
}

} // namespace

std::wstring damaged_list_copy_name(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    const size_t dot = path.find_last_of(L'.');
    const size_t stem_end =
        dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash) ? path.size()
                                                                                  : dot;
    return path.substr(0, stem_end) + L" damaged" + path.substr(stem_end);
}

void report_stored_list(const std::wstring& path, const ListReadReport& report) {
    try {
        for (const auto& [stored, own] : report.rekeyed)
            log_error_line(
                format_text3(0x70020, path, std::to_wstring(own), std::to_wstring(stored)));
        if (report.lost_items())
            keep_copy(path);
    } catch (const osl_exception&) {
        // Reporting never costs the load what it read.
    } catch (const std::exception&) {
    }
}

bool load_stored_list(
    const std::wstring& path,
    const std::function<void(Archive& archive, ListReadReport& report)>& read_body) {
    platform::FileStatus status;
    if (platform::get_file_status(path, status) == platform::ERROR_FILE_NOT_FOUND)
        return false;
    ListReadReport report;
    bool opened = false;
    try {
        Archive archive(path, true);
        opened = true;
        read_body(archive, report);
        report.left_over = !archive.at_end();
    } catch (const osl_exception& e) {
        log_error_line(e.what());
    } catch (const std::exception& e) {
        log_error_line(platform::from_utf8(e.what()));
    }
    if (opened)
        report_stored_list(path, report);
    return true;
}

bool ListFileSaver::save(const std::wstring& path,
                         const std::function<void(Archive& archive)>& write_body) {
    std::optional<std::wstring> failure;
    try {
        Archive archive(path, false);
        write_body(archive);
        archive.close();
    } catch (const osl_exception& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        failure = platform::from_utf8(e.what());
    }
    try {
        if (failure && !failing_)
            log_error_line(format_text2(failure_text_, path, *failure));
    } catch (...) {
        // The list goes on whether or not its failure could be told.
    }
    failing_ = failure.has_value();
    return !failing_;
}
