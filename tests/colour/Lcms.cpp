/*
 * Moves profiles and tags between LittleCMS handles and byte vectors, and makes the pixels on
 * which LUTs are compared. Variable-sized data is fetched in two calls, one for the size and one
 * for the bytes.
 */
#include "Lcms.h"

#include <random>

namespace colour_test {

Bytes save_profile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        return {};
    Bytes bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return {};
    return bytes;
}

Profile open_profile(const Bytes& bytes) {
    // LittleCMS copies the block it opens for reading, so `bytes` may be a temporary. A failed
    // open gives an empty Profile.
    return Profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
}

Bytes raw_tag(cmsHPROFILE profile, cmsTagSignature tag) {
    const cmsUInt32Number size = cmsReadRawTag(profile, tag, nullptr, 0);
    Bytes bytes(size);
    if (size)
        cmsReadRawTag(profile, tag, bytes.data(), size);
    return bytes;
}

Profile profile_with_raw_tag(cmsTagSignature tag, const Bytes& data, double version) {
    Profile placeholder(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(placeholder.get(), version);
    cmsSetDeviceClass(placeholder.get(), cmsSigAbstractClass);
    cmsSetColorSpace(placeholder.get(), cmsSigLabData);
    cmsSetPCS(placeholder.get(), cmsSigLabData);
    cmsWriteRawTag(placeholder.get(), tag, data.data(), cmsUInt32Number(data.size()));
    return open_profile(save_profile(placeholder.get()));
}

std::vector<uint16_t> probe_pixels(int channels, size_t count) {
    std::vector<uint16_t> pixels;
    std::mt19937 random(23);
    const uint16_t edges[] = {0, 1, 255, 256, 32767, 32768, 32896, 65279, 65280, 65534, 65535};
    // The first 200 pixels draw each sample from `edges`, so a smaller count gives edge values
    // alone. The modulo and the cast avoid standard distributions, whose results vary between
    // libraries.
    for (size_t p = 0; p < count; ++p)
        for (int k = 0; k < channels; ++k)
            pixels.push_back(p < 200 ? edges[random() % std::size(edges)] : uint16_t(random()));
    return pixels;
}

} // namespace colour_test
