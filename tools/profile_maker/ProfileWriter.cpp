/*
 * Builds ICC profiles in memory and returns their finished bytes. Output profiles are the base:
 * two colour tables are sampled from the optical model through callbacks, one for each direction.
 * Both kinds of device link first make such output profiles, join them in a LittleCMS transform
 * and turn that transform into a link. Each maker has its profile at version 2.1 before
 * write_texts adds the tags, and ends in saved, which serialises it and patches the header. A
 * failed step throws std::runtime_error, so a caller gets whole bytes or none. The only state
 * shared between calls is the one-time registration of the private tag.
 */
#include "ProfileWriter.h"

#include "LcmsHandles.h"

#include <lcms2_plugin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace profile_maker {

namespace {

constexpr cmsTagSignature localized_tag = cmsTagSignature(0x6F736C55); // 'oslU'
constexpr const char* group_code = "01";
// Grid points per input channel, so the size grows with the power of the inputs: 13^4 = 28561
// nodes from four inks, 25^3 = 15625 nodes from Lab.
constexpr cmsUInt32Number to_lab_points = 13;
constexpr cmsUInt32Number to_cmyk_points = 25;

// LittleCMS writes only the tags it knows: 'oslU' is taught to it as a
// multiLocalizedUnicodeType tag.
void know_localized_tag() {
    // The descriptor allows one element of one type; with no function to decide the type,
    // LittleCMS writes the first one listed.
    static cmsPluginTag plugin = {
        {cmsPluginMagicNumber, 2080, cmsPluginTagSig, nullptr},
        localized_tag,
        {1, 1, {cmsSigMultiLocalizedUnicodeType}, nullptr},
    };
    static std::once_flag once;
    // Registration is global to LittleCMS, so it runs once however many profiles are made. If the
    // lambda throws, the flag stays unset and the next call tries again.
    std::call_once(once, [] {
        if (!cmsPlugin(&plugin))
            throw std::runtime_error("LittleCMS refused the 'oslU' tag");
    });
}

using lcms::Mlu;
using lcms::Pipeline;
using lcms::Profile;

void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("LittleCMS could not ") + what);
}

void write_texts(cmsHPROFILE profile, const ProfileTexts& texts) {
    // An empty description writes nothing, so a description LittleCMS has already put in the
    // profile, as in its sRGB, stays.
    if (!texts.description.empty()) {
        Mlu description(cmsMLUalloc(nullptr, 1));
        check(cmsMLUsetASCII(description.get(), "en", "US", texts.description.c_str()) &&
                  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description.get()),
              "write the description");
    }
    Mlu copyright(cmsMLUalloc(nullptr, 1));
    check(cmsMLUsetASCII(copyright.get(), "en", "US",
                         "Made by the Varonyx profile maker; free to use.") &&
              cmsWriteTag(profile, cmsSigCopyrightTag, copyright.get()),
          "write the copyright");
    // Profiles without localized texts, such as the intermediate ones of the links, stop here and
    // never need the private tag registered.
    if (texts.media_group.empty() && texts.localized.empty())
        return;
    know_localized_tag();
    // One entry more than the descriptions, for the media group.
    Mlu localized(cmsMLUalloc(nullptr, cmsUInt32Number(texts.localized.size() + 1)));
    if (!texts.media_group.empty())
        check(cmsMLUsetWide(localized.get(), group_code, group_code, texts.media_group.c_str()),
              "store the group");
    // Both codes must be two characters, as LittleCMS packs each into 16 bits. A language and
    // country pair given twice is refused, and the check then throws.
    for (const LocalizedText& t : texts.localized)
        check(cmsMLUsetWide(localized.get(), t.language.c_str(), t.country.c_str(), t.text.c_str()),
              "store a description");
    check(cmsWriteTag(profile, localized_tag, localized.get()), "write the 'oslU' tag");
}

// The profile's bytes with the engine's CMM in the header. Version 2
// profiles carry no profile id, so the header may change after saving.
std::vector<uint8_t> saved(cmsHPROFILE profile) {
    // The first call, with no buffer, only reports the size; the second fills the buffer.
    cmsUInt32Number size = 0;
    check(cmsSaveProfileToMem(profile, nullptr, &size), "size the profile");
    std::vector<uint8_t> bytes(size);
    check(cmsSaveProfileToMem(profile, bytes.data(), &size), "save the profile");
    // Bytes 4 to 7 of an ICC header name the preferred CMM. Exactly four characters are copied,
    // without the terminating null, which would overwrite the version field.
    std::memcpy(bytes.data() + 4, "QZRT", 4);
    return bytes;
}

double from_16(cmsUInt16Number v) {
    return v / 65535.0;
}
cmsUInt16Number to_16(double v) {
    return cmsUInt16Number(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5);
}

// LittleCMS calls this for each grid node, with the node's ink amounts in and its colour out;
// cargo is the condition handed to sampled. Returning TRUE lets the sampling go on.
int sample_to_lab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    const auto& condition = *static_cast<const PrintingCondition*>(cargo);
    const Lab lab =
        cmyk_to_lab(condition, {from_16(in[0]), from_16(in[1]), from_16(in[2]), from_16(in[3])});
    const cmsCIELab value{lab.L, lab.a, lab.b};
    // A lut16 tag holds Lab in the version 2 encoding.
    cmsFloat2LabEncodedV2(out, &value);
    return TRUE;
}

int sample_to_cmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    const auto& condition = *static_cast<const PrintingCondition*>(cargo);
    cmsCIELab value;
    // The version 2 encoding puts L* 100 at 65280, not 65535, so the last lightness node decodes
    // to about 100.39 and the model must accept an L slightly above 100.
    cmsLabEncoded2FloatV2(&value, in);
    const auto cmyk = lab_to_cmyk(condition, {value.L, value.a, value.b});
    for (int i = 0; i < 4; ++i)
        out[i] = to_16(cmyk[i]);
    return TRUE;
}

Pipeline sampled(cmsUInt32Number points, cmsUInt32Number inputs, cmsUInt32Number outputs,
                 cmsSAMPLER16 sampler, const PrintingCondition& condition) {
    Pipeline pipeline(cmsPipelineAlloc(nullptr, inputs, outputs));
    check(pipeline != nullptr, "make a pipeline");
    // The pipeline owns the table once it is inserted; the raw pointer is kept only to fill the
    // nodes, which start at zero.
    cmsStage* table = cmsStageAllocCLut16bit(nullptr, points, inputs, outputs, nullptr);
    check(table != nullptr && cmsPipelineInsertStage(pipeline.get(), cmsAT_END, table),
          "make a table");
    // The cast only fits the void* cargo; both samplers read the condition as const.
    check(cmsStageSampleCLut16bit(table, sampler, const_cast<PrintingCondition*>(&condition), 0),
          "sample a table");
    return pipeline;
}

} // namespace

// Both profiles' tables are relative to their own paper, so the link carries the source's paper
// white to the destination's paper white.
std::vector<uint8_t> make_device_link(const PrintingCondition& source,
                                      const PrintingCondition& destination,
                                      const ProfileTexts& texts) {
    const std::vector<uint8_t> from = make_output_profile(source, {});
    const std::vector<uint8_t> to = make_output_profile(destination, {});
    Profile source_profile(cmsOpenProfileFromMem(from.data(), cmsUInt32Number(from.size())));
    Profile destination_profile(cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size())));
    check(source_profile != nullptr && destination_profile != nullptr, "read the link's profiles");
    lcms::Transform transform(cmsCreateTransform(source_profile.get(), TYPE_CMYK_16,
                                                 destination_profile.get(), TYPE_CMYK_16,
                                                 INTENT_PERCEPTUAL, 0));
    check(transform != nullptr, "make the link's transform");
    Profile link(cmsTransform2DeviceLink(transform.get(), 2.1, 0));
    check(link != nullptr, "make the device link");
    write_texts(link.get(), texts);
    return saved(link.get());
}

std::vector<uint8_t> make_separation_link(const PrintingCondition& destination,
                                          const ProfileTexts& texts) {
    const std::vector<uint8_t> to = make_output_profile(destination, {});
    Profile lab(cmsCreateLab2Profile(cmsD50_xyY()));
    Profile destination_profile(cmsOpenProfileFromMem(to.data(), cmsUInt32Number(to.size())));
    check(lab != nullptr && destination_profile != nullptr, "read the link's profiles");
    // Relative colorimetric reads BToA1, which make_output_profile links to BToA0, so the same
    // sampled table is used as for the perceptual intent.
    lcms::Transform transform(cmsCreateTransform(lab.get(), TYPE_Lab_16, destination_profile.get(),
                                                 TYPE_CMYK_16, INTENT_RELATIVE_COLORIMETRIC, 0));
    check(transform != nullptr, "make the link's transform");
    Profile link(cmsTransform2DeviceLink(transform.get(), 2.1, 0));
    check(link != nullptr, "make the device link");
    write_texts(link.get(), texts);
    return saved(link.get());
}

std::vector<uint8_t> make_output_profile(const PrintingCondition& condition,
                                         const ProfileTexts& texts) {
    Profile profile(cmsCreateProfilePlaceholder(nullptr));
    check(profile != nullptr, "make a profile");
    cmsHPROFILE h = profile.get();
    // Must come before the tags are written: LittleCMS picks the type of the description and of
    // the tables by the profile's version at that moment.
    cmsSetProfileVersion(h, 2.1);
    cmsSetDeviceClass(h, cmsSigOutputClass);
    cmsSetColorSpace(h, cmsSigCmykData);
    cmsSetPCS(h, cmsSigLabData);
    cmsSetHeaderRenderingIntent(h, INTENT_PERCEPTUAL);
    write_texts(h, texts);

    const auto paper = paper_xyz(condition);
    // The absolute colour of the paper, which the tables leave out because they count the paper as
    // L* 100.
    const cmsCIEXYZ white{paper[0], paper[1], paper[2]};
    check(cmsWriteTag(h, cmsSigMediaWhitePointTag, &white), "write the white point");

    // One table each way serves all three intents.
    const Pipeline to_lab = sampled(to_lab_points, 4, 3, sample_to_lab, condition);
    const Pipeline to_cmyk = sampled(to_cmyk_points, 3, 4, sample_to_cmyk, condition);
    check(cmsWriteTag(h, cmsSigAToB0Tag, to_lab.get()) &&
              cmsWriteTag(h, cmsSigBToA0Tag, to_cmyk.get()),
          "write the tables");
    // Linked tags share one copy of the data. The two tables take about 171 kB and 125 kB, which
    // would otherwise be stored three times.
    check(cmsLinkTag(h, cmsSigAToB1Tag, cmsSigAToB0Tag) &&
              cmsLinkTag(h, cmsSigAToB2Tag, cmsSigAToB0Tag) &&
              cmsLinkTag(h, cmsSigBToA1Tag, cmsSigBToA0Tag) &&
              cmsLinkTag(h, cmsSigBToA2Tag, cmsSigBToA0Tag),
          "link the tables");
    return saved(h);
}

// The three signatures are cast unchecked, and no tables are written, so the result serves for
// reading tags, not for colour transforms.
std::vector<uint8_t> make_text_profile(uint32_t device_class, uint32_t colour_space, uint32_t pcs,
                                       const ProfileTexts& texts) {
    Profile profile(cmsCreateProfilePlaceholder(nullptr));
    check(profile != nullptr, "make a profile");
    cmsSetProfileVersion(profile.get(), 2.1);
    cmsSetDeviceClass(profile.get(), cmsProfileClassSignature(device_class));
    cmsSetColorSpace(profile.get(), cmsColorSpaceSignature(colour_space));
    cmsSetPCS(profile.get(), cmsColorSpaceSignature(pcs));
    write_texts(profile.get(), texts);
    return saved(profile.get());
}

std::vector<uint8_t> make_srgb_profile(const ProfileTexts& texts) {
    Profile profile(cmsCreate_sRGBProfile());
    check(profile != nullptr, "make sRGB");
    // LittleCMS builds its sRGB as version 4, so the version is lowered before write_texts chooses
    // the tag types.
    cmsSetProfileVersion(profile.get(), 2.1);
    write_texts(profile.get(), texts);
    return saved(profile.get());
}

// Together with a media group these make six entries in the 'oslU' tag.
std::vector<LocalizedText> in_every_language(const std::wstring& text) {
    return {{"en", "US", text},
            {"fr", "FR", text},
            {"it", "IT", text},
            {"de", "DE", text},
            {"es", "ES", text}};
}

} // namespace profile_maker
