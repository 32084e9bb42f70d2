/*
 * Stands in for a page device by answering from public fields, which a test changes directly to
 * set up a case. Questions without a field get a fixed neutral answer, and one switch makes a
 * single getter throw, for testing the error path. The fields are independent: changing one does
 * not adjust another, so a test that needs a consistent page sets every value involved.
 */
#pragma once
// A page device for the tests that hand one to the interpreter's host objects
// (page marks, page-device settings, the colour set-up): every value a plain
// field. One thread; create it as HvObject<FakePageDevice>.

#include "core/contract/IHvPSPageDevice.h"
#include "foundation/HvObject.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace test_support {

// A page device of plain fields: a US Letter page in CMYK at 600 dpi, every
// other value neutral until the test sets it.
class FakePageDevice : public IHvPSPageDevice {
public:
    // In points, 72 to the inch: 612 / 72 = 8.5 and 792 / 72 = 11 inches. At the default 600 dpi
    // that is 5100 by 6600 device pixels.
    double width = 612;
    double height = 792;
    double media_weight = 0;
    std::string media_class;
    int32_t leading_edge = 0;
    int32_t media_position = -1;
    std::string device_name;
    std::string colour_model = "DeviceCMYK";
    std::string colour_path;
    // Answers both GetColorTargetAdjustment and GetColorTargetAdjustment2, so a test cannot make
    // the two differ.
    std::string colour_adjustment;
    std::string target_profile;
    std::string paper_profile;
    std::string cmyk_source_profile;
    std::string rendering_intent;
    bool value_20 = false;
    bool recombine = false;
    bool pre_separated = false;
    int32_t anti_alias_level = 0;
    double resolution_x = 600;
    double resolution_y = 600;
    bool duplex = false;
    bool tumble = false;
    std::string output_bin;
    int32_t copies = 1;
    int32_t staple = 0;
    std::string staple_position;
    std::string cmyk_scale;
    std::string grey_scale;
    bool print_slug = false;
    // The low sixteen bits are all set, so a test that wants fewer of them has to clear the
    // others.
    int32_t slug_contents = 0xFFFF;
    int32_t placement_code = 211;
    bool approved = true;
    // Only reported: width and height are not swapped when this changes, so a test of a turned
    // page sets them itself if it needs to.
    int32_t rotation = 0;
    int32_t mark_position = 7;
    // Set to make the slug's first page-device question fail.
    bool fail_slug_contents = false;

    // Answers the unknown interface and IHvPSPageDevice with the same base pointer, and null for
    // other names, which tells the caller that the interface is not offered.
    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPSPageDevice::interface_name))
            return static_cast<IHvPSPageDevice*>(this);
        return nullptr;
    }

    double GetPageWidth() override { return width; }
    double GetPageHeight() override { return height; }
    double GetMediaWeight() override { return media_weight; }
    // The text getters backed by a field return that string's own buffer. The pointer holds until
    // the field is assigned again or the device is destroyed, so a caller that needs the text for
    // longer must copy it.
    const char* GetMediaClass() override { return media_class.c_str(); }
    int32_t GetLeadingEdge() override { return leading_edge; }
    bool IsManualFeed() override { return false; }
    bool IsNoInputSlot() override { return false; }
    // Fixed at -1 whatever media_position says; only GetMediaPosition follows that field.
    int32_t GetInputSlotIndex() override { return -1; }
    int32_t GetMediaPosition() override { return media_position; }
    double GetResolutionX() override { return resolution_x; }
    double GetResolutionY() override { return resolution_y; }
    bool IsDuplex() override { return duplex; }
    bool IsTumble() override { return tumble; }
    const char* GetDeviceName() override { return device_name.c_str(); }
    const char* GetOutputBin() override { return output_bin.c_str(); }
    int32_t GetCopies() override { return copies; }
    bool GetCollate() override { return false; }
    bool GetReverseOrder() override { return false; }
    const char* GetProcessColorModel() override { return colour_model.c_str(); }
    bool GetValue20() override { return value_20; }
    int32_t GetList21Count() override { return 0; }
    // The count above is 0, so a loop over the list never gets here; a direct call gets an empty
    // text for any index, not null.
    const char* GetList21Item(int32_t) override { return ""; }
    int32_t GetSeparationCount() override { return 0; }
    // Follows the same rule: no separations are counted, and any index gives an empty name.
    const char* GetSeparationName(int32_t) override { return ""; }
    int32_t GetValue25() override { return 0; }
    const char* GetColorPath() override { return colour_path.c_str(); }
    const char* GetColorTargetAdjustment() override { return colour_adjustment.c_str(); }
    const char* GetTargetProfile() override { return target_profile.c_str(); }
    const char* GetValue29() override { return ""; }
    const char* GetPaperProfile() override { return paper_profile.c_str(); }
    const char* GetCMYKSourceProfile() override { return cmyk_source_profile.c_str(); }
    const char* GetValue32() override { return ""; }
    const char* GetColorTargetAdjustment2() override { return colour_adjustment.c_str(); }
    const char* GetRGBSpaceKey() override { return ""; }
    bool GetValue35() override { return false; }
    const char* GetRenderingIntent() override { return rendering_intent.c_str(); }
    bool IsPreSeparated() override { return pre_separated; }
    bool GetValue38() override { return false; }
    bool GetValue39() override { return false; }
    bool GetValue40() override { return false; }
    int32_t GetAntiAliasingLevel() override { return anti_alias_level; }
    int32_t GetValue42() override { return 0; }
    bool GetValue43() override { return false; }
    bool GetValue44() override { return false; }
    bool GetRecombineSeparations() override { return recombine; }
    bool GetValue46() override { return false; }
    const char* GetCMYKControlScale() override { return cmyk_scale.c_str(); }
    const char* GetGrayControlScale() override { return grey_scale.c_str(); }
    bool GetPrintJobSlug() override { return print_slug; }
    int32_t GetJobSlugContents() override {
        // Throws on each call while the flag is set, not just on the first, so a test clears it to
        // let a later call succeed. slug_contents keeps its value meanwhile.
        if (fail_slug_contents)
            throw std::runtime_error("page device gone");
        return slug_contents;
    }
    int32_t GetPlacementCode() override { return placement_code; }
    bool GetApprovedColorSettings() override { return approved; }
    int32_t GetRotation() override { return rotation; }
    int32_t GetMarkPosition() override { return mark_position; }
    bool GetValue55() override { return false; }
    bool GetValue56() override { return false; }
    int32_t GetStaple() override { return staple; }
    const char* GetStaplePosition() override { return staple_position.c_str(); }
    int32_t GetValue59() override { return 0; }
    int32_t GetValue60() override { return 0; }
    // Copies the whole structure out, so later changes to placement do not reach a caller that
    // already has its copy. A null pointer is ignored.
    void GetPagePlacement(HvPagePlacement* out) override {
        if (out != nullptr)
            *out = placement;
    }
    // Each pointer is checked by itself, so a caller may ask for just the width or just the height
    // by passing null for the other.
    void GetDocumentPageSize(double* w, double* h) override {
        if (w != nullptr)
            *w = document_width;
        if (h != nullptr)
            *h = document_height;
    }
    HvPagePlacement placement;
    // Separate from width and height: until a test sets them, the document size is 0 by 0 although
    // the page is 612 by 792.
    double document_width = 0, document_height = 0;
};

} // namespace test_support
