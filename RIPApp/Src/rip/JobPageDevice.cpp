/*
 * Turns a job's settings into the values of a new page device. The interpreter's device is copied
 * first and each helper then writes its group of values over the copy, so a value that a helper
 * leaves alone stays as copied. Page size, media and tray are looked up in the printer's PPD
 * information and are skipped when the job has none; the other groups are set either way.
 */
#include "rip/JobPageDevice.h"

#include "core/PPDOptionCode.h"
#include "core/contract/IHvPPDInfo.h"
#include "foundation/StringConversion.h"
#include "jobs/PPDNames.h"
#include "jobs/PageSizeAlternatives.h"
#include "rip/PSEnvironment.h"
#include "rip/marks/ControlScalePageSetup.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// Capacities of the job's texts, in characters.
constexpr int32_t name_capacity = 256;
constexpr int32_t colour_path_capacity = 512;
constexpr int32_t profile_capacity = 1024;

constexpr int32_t grey_rip_kind = 1;
constexpr int32_t cmyk_source_separations = 2;

// Indexed by the job's rendering intent number, so the order must stay.
constexpr std::array<const char*, 4> intent_names{"Perceptual", "RelativeColorimetric",
                                                  "Saturation", "AbsoluteColorimetric"};
// Indexed by the job's stapling number less one, as 0 means no staple.
constexpr std::array<const char*, 3> staple_positions{"SingleLandscape", "SinglePortrait",
                                                      "DualLandscape"};

// Calls a getter that fills a buffer and returns the text narrowed. The buffer starts as zeros, so
// a getter that writes nothing gives an empty text, and the last character is forced to zero so
// that narrowing stops inside the buffer. A capacity of 256 thus holds at most 255 characters.
std::string read_text(const std::function<void(wchar_t*, int32_t)>& getter, int32_t capacity) {
    std::vector<wchar_t> buffer(static_cast<size_t>(capacity), L'\0');
    getter(buffer.data(), capacity);
    buffer.back() = L'\0';
    return narrow(buffer.data());
}

std::string read_pointer_text(const wchar_t* text) {
    return text != nullptr ? narrow(text) : std::string();
}

void set_page_size(PSPageDevice::Values& v, IHvPPDInfo& ppd, IHvJobInfo& job,
                   int32_t auto_convert) {
    // The substitution comes first, and the size, leading edge and imageable area all follow from
    // the resulting name, so they describe the same paper.
    const std::string name =
        substitute_page_size(read_pointer_text(job.GetPageSize()), ppd, auto_convert);
    // A custom size takes the first page size's paper; the interpreter sets its own size.
    const int32_t index = is_custom_page_size(widen(name)) ? 0 : ppd.FindPageSize(name.c_str());
    double width = 0, height = 0;
    ppd.GetPaperDimension(index, &width, &height);
    v.page_width = width;
    v.page_height = height;
    v.leading_edge = get_page_size_leading_edge(ppd, name);
    double* area = v.placement.area;
    ppd.GetImageableArea(index, &area[0], &area[1], &area[2], &area[3]);
}

// Rotation, scale and fit place the document's page on the media the
// interpreter draws; the page range picks the pages it delivers.
void set_placement(PSPageDevice::Values& v, IHvJobInfo& job) {
    HvPagePlacement& p = v.placement;
    p.turn = job.GetRotation();
    p.scale = job.GetScale();
    p.scale_to_fit = job.GetScaleToFit();
    // A range counts only when it is switched on, starts at 1 or later and does not run backwards.
    // Pages 3 to 7 give 3 and 7; pages 5 to 2 give 0 and 0, which also clears a range copied from
    // the interpreter's device.
    const bool range = job.GetPageRangeFlag() && job.GetFirstPage() >= 1 &&
                       job.GetLastPage() >= job.GetFirstPage();
    p.first_page = range ? job.GetFirstPage() : 0;
    p.last_page = range ? job.GetLastPage() : 0;
}

void set_tray(PSPageDevice::Values& v, IHvPPDInfo& ppd, IHvJobInfo& job) {
    v.manual_feed = job.IsManualFeed();
    const std::string slot = read_pointer_text(job.GetInputSlot());
    // Manual feed wins over a named slot; with manual feed or no slot name the index is -1 and the
    // PPD is not asked.
    v.input_slot_index = v.manual_feed || slot.empty() ? -1 : ppd.FindInputSlot(slot.c_str());
    v.no_input_slot = job.GetNoInputSlot();
}

// The job information's getters carry the contract's names; some hold what
// the page device reads under another name: the CMYK link is the CMYK
// source profile of separations mode 2, the CMYK source the target profile,
// the destination profile the paper profile, the converter flag the
// pre-separated flag; the slug group's second value is the placement option
// and the proof-mark group's two values the rotation and the mark position.
void set_colour(PSPageDevice::Values& v, IHvJobInfo& job, const StdPSCommand* rgb_spaces) {
    v.process_colour_model = job.GetRIPKind() == grey_rip_kind ? "DeviceGray" : "DeviceCMYK";
    v.pre_separated = job.GetConverterFlag();
    // The caller's source goes first, then the current environment's; with neither, the key is
    // empty.
    if (rgb_spaces == nullptr && g_ps_environment != nullptr)
        rgb_spaces = &g_ps_environment->command();
    v.rgb_space_key = rgb_spaces != nullptr
                          ? rgb_spaces->find_rgb_space(read_pointer_text(job.GetRGBSource()))
                          : std::string();

    // Each branch clears the profiles that belong to the other, so none copied from the
    // interpreter's device lingers. Separations mode leaves the rendering intent as copied.
    if (job.GetColorMode() == cmyk_source_separations) {
        v.cmyk_source_profile =
            read_text([&](wchar_t* b, int32_t n) { job.GetCMYKLink(b, n); }, profile_capacity);
        v.target_profile.clear();
        v.paper_profile.clear();
    } else {
        v.target_profile =
            read_text([&](wchar_t* b, int32_t n) { job.GetCMYKSource(b, n); }, profile_capacity);
        v.paper_profile = read_text([&](wchar_t* b, int32_t n) { job.GetDestinationProfile(b, n); },
                                    profile_capacity);
        const int32_t intent = job.GetRenderingIntent();
        // The range check guards the table index; an intent outside 0 to 3 keeps the copied one.
        if (intent >= 0 && intent < static_cast<int32_t>(intent_names.size()))
            v.rendering_intent = intent_names[static_cast<size_t>(intent)];
        v.cmyk_source_profile.clear();
    }
    v.colour_target_adjustment = read_text(
        [&](wchar_t* b, int32_t n) { job.GetColorAdjustmentFile(b, n); }, profile_capacity);
    v.colour_target_adjustment2 = v.colour_target_adjustment;
    v.approved_colour_settings = job.GetProofMarkApplies();
    v.recombine_separations = job.GetRecombineSeparations();
    v.colour_path =
        read_text([&](wchar_t* b, int32_t n) { job.GetColorPathText(b, n); }, colour_path_capacity);
}

void set_marks(PSPageDevice::Values& v, IHvJobInfo& job, const JobPageDeviceSources& sources) {
    const int32_t rotation = job.GetProofMarkSetting1();
    // The setting counts quarter turns, so 3 gives 270; a value outside 0 to 3 leaves the copied
    // rotation.
    if (rotation >= 0 && rotation <= 3)
        v.rotation = 90 * rotation;
    const int32_t mark_position = job.GetProofMarkSetting2();
    // A position outside 0 to 8 leaves the copied one in place.
    if (mark_position >= 0 && mark_position <= 8)
        v.mark_position = mark_position;

    v.print_job_slug = job.GetJobSlug();
    v.job_slug_contents = sources.job_slug_setup;
    if (v.print_job_slug && sources.control_scales != nullptr)
        sources.control_scales->fill_slug_texts(job, sources.job_slug_setup);
    v.grey_control_scale =
        read_text([&](wchar_t* b, int32_t n) { job.GetGrayControlScale(b, n); }, profile_capacity);
    v.cmyk_control_scale =
        read_text([&](wchar_t* b, int32_t n) { job.GetCMYKControlScale(b, n); }, profile_capacity);

    // A code of 0 means nothing to set, and the copied placement code stays.
    if (const int32_t code = placement_code(job.GetSlugSetting2()); code != 0)
        v.placement_code = code;
}

} // namespace

InterfacePtr<HvObject<PSPageDevice>>
make_job_page_device(InterfacePtr<IHvPSPageDevice> interpreter_device, IHvJobInfo& job,
                     const JobPageDeviceSources& sources) {
    InterfacePtr<HvObject<PSPageDevice>> device(new HvObject<PSPageDevice>(), false);
    device->copy_from(std::move(interpreter_device));
    // A reference into the device, so what the helpers write lands in the object returned; the
    // copy above must come first or it would overwrite their work.
    PSPageDevice::Values& v = device->values();

    // The job's own pointer: no reference of ours.
    if (IHvPPDInfo* ppd = job.GetPPDInfo()) {
        set_page_size(v, *ppd, job, sources.auto_convert);
        const std::string media =
            read_text([&](wchar_t* b, int32_t n) { job.GetMedia(b, n); }, name_capacity);
        v.media_class = get_media_class(*ppd, media);
        v.media_weight = get_media_weight(*ppd, media);
        set_tray(v, *ppd, job);
        v.device_name = ppd->GetDeviceName() != nullptr ? ppd->GetDeviceName() : "";
    }

    // 0 is one-sided, any other value is duplex, and 2 also tumbles.
    const int32_t duplex = job.GetDuplexing();
    v.duplex = duplex != 0;
    v.tumble = duplex == 2;
    // A duplex page is never anti-aliased; option 0 (unset) counts as none.
    const int32_t level = v.duplex ? 0 : std::max(job.GetAntiAliasing() - 1, 0);
    v.anti_aliasing_level = level;
    // The page is drawn finer by the level plus one: anti-aliasing option 3 is level 2, so a job
    // resolution of 600 becomes 1800. In duplex the level is 0 and 600 stays 600.
    v.resolution_x = job.GetResolutionX() * (level + 1);
    v.resolution_y = job.GetResolutionY() * (level + 1);

    v.output_bin = read_text([&](wchar_t* b, int32_t n) { job.GetOutputBin(b, n); }, name_capacity);
    v.copies = job.GetCopies();
    v.collate = job.GetCollate();
    v.reverse_order = job.GetReverseOrder();

    const int32_t staple = job.GetStapling();
    // Bounds the table index: 1 picks "SingleLandscape" and 3 "DualLandscape", while 0, 4 or a
    // negative number gives no staple and an empty position.
    const bool stapled = staple >= 1 && staple <= static_cast<int32_t>(staple_positions.size());
    v.staple = stapled ? 2 : 0;
    v.staple_position = stapled ? staple_positions[static_cast<size_t>(staple - 1)] : "";

    set_placement(v, job);
    set_colour(v, job, sources.rgb_spaces);
    set_marks(v, job, sources);
    return device;
}
