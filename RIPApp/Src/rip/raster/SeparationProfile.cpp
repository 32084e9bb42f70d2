/*
 * Loads a device link from a profile file into memory and hands its ownership to the caller. A
 * file that does not open and one that does not read as a link raise different catalogue texts.
 */
#include "SeparationProfile.h"

#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

constexpr uint32_t cannot_open_text = 182;
constexpr uint32_t not_a_link_text = 183;

} // namespace

std::unique_ptr<iccDeviceLink> read_separation_profile(const std::wstring& path) {
    iccPortableIO file;
    if (!file.open_read(narrow(path)))
        throw osl_runtime_error(get_text(cannot_open_text));
    auto link = std::make_unique<iccDeviceLink>();
    const bool read = link->read(file);
    // Closed before the result is tested, so both outcomes release the file.
    file.close();
    if (!read)
        throw osl_runtime_error(get_text(not_a_link_text));
    return link;
}
