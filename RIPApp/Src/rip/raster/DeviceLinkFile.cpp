/*
 * Turns a profile name into an open file, parses it as a device link and refuses it unless its
 * transform has the wanted channel counts.
 */
#include "rip/raster/DeviceLinkFile.h"

#include "rip/raster/RasterColourTexts.h"

#include "colour/RIPProfiles.h"
#include "colour/icc/iccDeviceLink.h"
#include "colour/icc/iccPortableIO.h"
#include "colour/icc/vcIccLutType.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

std::unique_ptr<iccDeviceLink> read_device_link(const std::wstring& name_or_path,
                                                int input_channels) {
    std::wstring path;
    RIPProfiles().find_profile_path(name_or_path, path);
    // A name the lookup does not resolve is opened as it stands, so a plain path works too.
    if (path.empty())
        path = name_or_path;
    iccPortableIO file;
    if (!file.open_read(narrow(path)))
        throw osl_runtime_error(get_text(raster_colour_text::cannot_open_link));
    auto link = std::make_unique<iccDeviceLink>();
    const bool read = link->read(file);
    // Closed before the checks, so the refusal and the normal return both leave it closed.
    file.close();
    vcIccLutType* transform = link->transform();
    if (!read || transform == nullptr || transform->input_channels() != input_channels ||
        transform->output_channels() != 4)
        throw osl_runtime_error(get_text(raster_colour_text::not_a_device_link));
    return link;
}
