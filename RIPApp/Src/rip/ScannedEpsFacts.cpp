/*
 * Opens an EPS file through its folder, lets EPSScanner scan it, and copies the EPS flag, bounding
 * box and title into the returned facts.
 */
#include "rip/ScannedEpsFacts.h"

#include "foundation/FolderSpec.h"
#include "foundation/StringConversion.h"
#include "rip/EPSScanner.h"

namespace {

// A control scale is a small strip; its comments sit in its first bytes.
constexpr int64_t scan_limit = 3 * 1024 * 1024;
constexpr int open_existing = 2;

} // namespace

EpsFacts ScannedEpsFacts::read_eps_facts(const std::wstring& path) {
    FolderSpec folder;
    std::wstring name;
    split_file_path_str(path, folder, name);
    EPSScanner scanner(scan_limit);
    scanner.set_file(folder.open_file(name, open_existing, 0, true, true, false));
    scanner.set_postscript_offset(0);
    // The length is the full file size, even where that exceeds scan_limit. File, offset and
    // length must all be set before the scan, and the results read after it.
    scanner.set_postscript_length(static_cast<int64_t>(folder.get_file_size(name)));
    scanner.get_scanner().scan();
    EpsFacts facts;
    facts.is_eps = scanner.is_eps();
    scanner.get_bounding_box(facts.llx, facts.lly, facts.urx, facts.ury);
    facts.title = narrow(scanner.get_title());
    return facts;
}
