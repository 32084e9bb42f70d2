#include "PageFiling.h"

#include "PluginKit.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <stdexcept>

namespace virtual_press {

namespace {

// Win32's "file exists", which a move onto a taken name answers.
constexpr uint32_t name_taken = 183;
constexpr int max_copies_of_a_name = 9999;

} // namespace

std::wstring temporary_page_path(const std::wstring& folder, int32_t job_id, int32_t page_number) {
    return fmt::format(L"{}/.Job {:08d} page {:03d}.tif.tmp", folder, job_id, page_number);
}

std::wstring file_page(const std::wstring& temporary, const std::wstring& folder, int32_t job_id,
                       int32_t page_number) {
    const std::wstring base = fmt::format(L"{}/Job {:08d} page {:03d}", folder, job_id, page_number);
    for (int copy = 1; copy <= max_copies_of_a_name; ++copy) {
        const std::wstring name = copy == 1 ? base + L".tif" : fmt::format(L"{} ({}).tif", base, copy);
        const uint32_t error = plugin_kit::move_file(temporary, name);
        if (error == 0)
            return name;
        if (error != name_taken)
            throw std::runtime_error("The page file could not be put in the output folder (error " +
                                     std::to_string(error) + ")");
    }
    throw std::runtime_error("The output folder holds too many copies of the page");
}

} // namespace virtual_press
