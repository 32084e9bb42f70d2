#include "Lcms.h"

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

} // namespace colour_test
