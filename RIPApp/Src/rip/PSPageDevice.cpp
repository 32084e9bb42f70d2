/*
 * Copies one page device into another across the interface, and answers index and placement
 * questions. copy_from asks the source for one property after another and turns its texts and
 * lists into storage of its own, so the result no longer depends on the source's memory. The
 * helpers at the top make that copy tolerant of null texts.
 */
#include "rip/PSPageDevice.h"

#include "foundation/HvObject.h"

namespace {

// The interpreter's texts are never null by contract; a peer that breaks it
// reads as empty rather than crashing the copy.
std::string text(const char* value) {
    return value != nullptr ? value : "";
}

// The two callables let one loop serve both lists. The count is read once, before the loop, and
// zero or less gives an empty list.
template <class Count, class Item>
std::vector<std::string> list(Count count, Item item) {
    std::vector<std::string> items;
    const int32_t n = count();
    for (int32_t i = 0; i < n; ++i)
        items.push_back(text(item(i)));
    return items;
}

} // namespace

void* PSPageDevice::find_interface(const char* const& name) {
    // The cast to the interface comes before the conversion to void*, because the receiver will
    // use the bare address as that interface.
    if (is_unknown_interface(name) || names_interface(name, IHvPSPageDevice::interface_name))
        return static_cast<IHvPSPageDevice*>(this);
    return nullptr;
}

// The result is never null, even for a bad index. The pointer stays good only while the list and
// its strings are left unchanged.
const char* PSPageDevice::item(const std::vector<std::string>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return "";
    return list[static_cast<size_t>(index)].c_str();
}

void PSPageDevice::copy_from(InterfacePtr<IHvPSPageDevice> source) {
    // Returns before values_ is touched, so a null source leaves the earlier values in place.
    if (!source)
        return;
    IHvPSPageDevice& s = *source.get();
    Values& v = values_;
    v.page_width = s.GetPageWidth();
    v.page_height = s.GetPageHeight();
    v.media_weight = s.GetMediaWeight();
    v.media_class = text(s.GetMediaClass());
    v.leading_edge = s.GetLeadingEdge();
    v.manual_feed = s.IsManualFeed();
    v.no_input_slot = s.IsNoInputSlot();
    v.input_slot_index = s.GetInputSlotIndex();
    v.media_position = s.GetMediaPosition();
    v.resolution_x = s.GetResolutionX();
    v.resolution_y = s.GetResolutionY();
    v.duplex = s.IsDuplex();
    v.tumble = s.IsTumble();
    v.device_name = text(s.GetDeviceName());
    v.output_bin = text(s.GetOutputBin());
    v.copies = s.GetCopies();
    v.collate = s.GetCollate();
    v.reverse_order = s.GetReverseOrder();
    v.process_colour_model = text(s.GetProcessColorModel());
    v.value20 = s.GetValue20();
    v.list21 =
        list([&] { return s.GetList21Count(); }, [&](int32_t i) { return s.GetList21Item(i); });
    v.separation_names = list([&] { return s.GetSeparationCount(); },
                              [&](int32_t i) { return s.GetSeparationName(i); });
    v.value25 = s.GetValue25();
    v.colour_path = text(s.GetColorPath());
    v.colour_target_adjustment = text(s.GetColorTargetAdjustment());
    v.target_profile = text(s.GetTargetProfile());
    v.value29 = text(s.GetValue29());
    v.paper_profile = text(s.GetPaperProfile());
    v.cmyk_source_profile = text(s.GetCMYKSourceProfile());
    v.value32 = text(s.GetValue32());
    v.colour_target_adjustment2 = text(s.GetColorTargetAdjustment2());
    v.rgb_space_key = text(s.GetRGBSpaceKey());
    v.value35 = s.GetValue35();
    v.rendering_intent = text(s.GetRenderingIntent());
    v.pre_separated = s.IsPreSeparated();
    v.value38 = s.GetValue38();
    v.value39 = s.GetValue39();
    v.value40 = s.GetValue40();
    v.anti_aliasing_level = s.GetAntiAliasingLevel();
    v.value42 = s.GetValue42();
    v.value43 = s.GetValue43();
    v.value44 = s.GetValue44();
    v.recombine_separations = s.GetRecombineSeparations();
    v.value46 = s.GetValue46();
    v.cmyk_control_scale = text(s.GetCMYKControlScale());
    v.grey_control_scale = text(s.GetGrayControlScale());
    v.print_job_slug = s.GetPrintJobSlug();
    v.job_slug_contents = s.GetJobSlugContents();
    v.placement_code = s.GetPlacementCode();
    v.approved_colour_settings = s.GetApprovedColorSettings();
    v.rotation = s.GetRotation();
    v.mark_position = s.GetMarkPosition();
    v.value55 = s.GetValue55();
    v.value56 = s.GetValue56();
    v.staple = s.GetStaple();
    v.staple_position = text(s.GetStaplePosition());
    v.value59 = s.GetValue59();
    v.value60 = s.GetValue60();
    // These last two calls fill the fields in place through pointers; whatever the source does not
    // write keeps its earlier value.
    s.GetPagePlacement(&v.placement);
    s.GetDocumentPageSize(&v.document_width, &v.document_height);
}

void PSPageDevice::GetDocumentPageSize(double* width, double* height) {
    if (width != nullptr)
        *width = values_.document_width;
    if (height != nullptr)
        *height = values_.document_height;
}

int32_t placement_code(int32_t placement_option) {
    if (placement_option < 0 || placement_option > 8)
        return 0;
    // Options run row by row from the top left, three to a row. Option 0 gives column 1, row 3 and
    // code 213; option 5 gives column 3, row 2 and code 232; option 8 gives column 3, row 1 and
    // code 231.
    const int32_t column = placement_option % 3 + 1;
    const int32_t row = 3 - placement_option / 3;
    return 200 + 10 * column + row;
}
