/*
 * Holds a page device's properties as plain data and serves them through the IHvPSPageDevice
 * interface. Everything lives in one Values member: the constructor, copy_from or a write through
 * values() fills it, and the getters only read it back. Texts and list items are handed out as
 * pointers into that member, so callers do not free them and may use them only while the object
 * lives and its values stay unchanged. placement_code stands apart and works on its argument
 * alone.
 */
#pragma once
// The page device of a job: a value object of 60 page-device properties that
// the processor builds for each job from a copy of the interpreter's own page
// device, the job's settings and its printer type's PPD, then hands to the
// interpreter. The build writes values() before the object is handed out;
// nothing changes it afterwards, so any thread may read it then. Created as
// HvObject<PSPageDevice>.

#include "core/contract/IHvPSPageDevice.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>
#include <vector>

// The interface's getters are not const, so a const PSPageDevice can be read only through the
// const values().
class PSPageDevice : public IHvPSPageDevice {
public:
    // One field per property, in slot order (slots 3 to 64). Those named
    // valueN are the interpreter's own and are only carried.
    struct Values {
        // The number after a field is its slot, and the N of a valueN field is that slot less two:
        // value20 is in slot 22, value60 in slot 62. The two lists take two slots each, so the 62
        // slots from 3 to 64 carry 60 properties.
        double page_width = 0;                     // 3, points
        double page_height = 0;                    // 4
        double media_weight = 0;                   // 5
        std::string media_class;                   // 6
        int32_t leading_edge = 0;                  // 7
        bool manual_feed = false;                  // 8
        bool no_input_slot = false;                // 9
        int32_t input_slot_index = 0;              // 10
        int32_t media_position = 0;                // 11
        double resolution_x = 0;                   // 12, dpi
        double resolution_y = 0;                   // 13
        bool duplex = false;                       // 14
        bool tumble = false;                       // 15
        std::string device_name;                   // 16
        std::string output_bin;                    // 17
        // Starts at 1, not 0, so a device built from the defaults asks for one copy.
        int32_t copies = 1;                        // 18
        bool collate = false;                      // 19
        bool reverse_order = false;                // 20
        std::string process_colour_model;          // 21
        bool value20 = false;                      // 22
        // The interface reads a list through two slots, one for the count and one for an item by
        // index; a single vector serves both here.
        std::vector<std::string> list21;           // 23, 24
        std::vector<std::string> separation_names; // 25, 26
        int32_t value25 = 0;                       // 27
        std::string colour_path;                   // 28
        std::string colour_target_adjustment;      // 29
        std::string target_profile;                // 30
        std::string value29;                       // 31
        std::string paper_profile;                 // 32
        std::string cmyk_source_profile;           // 33
        std::string value32;                       // 34
        std::string colour_target_adjustment2;     // 35
        std::string rgb_space_key;                 // 36
        bool value35 = false;                      // 37
        std::string rendering_intent;              // 38
        // The processor sets this on a copy of the device when the job's comments queued plates
        // but the device itself says false.
        bool pre_separated = false;                // 39
        // Starts true, as do value40, recombine_separations and value56; a build that leaves them
        // alone keeps them on.
        bool value38 = true;                       // 40
        bool value39 = false;                      // 41
        bool value40 = true;                       // 42
        // Frame output is chosen only at level 0 and when the whole page fits; any other level
        // leads to band output.
        int32_t anti_aliasing_level = 0;           // 43
        int32_t value42 = 0;                       // 44
        bool value43 = false;                      // 45
        bool value44 = false;                      // 46
        // Read together with pre_separated and value20 when the processor decides whether frame
        // output wants a frame buffer.
        bool recombine_separations = true;         // 47
        bool value46 = false;                      // 48
        std::string cmyk_control_scale;            // 49
        std::string grey_control_scale;            // 50
        bool print_job_slug = false;               // 51
        int32_t job_slug_contents = 0;             // 52
        int32_t placement_code = 0;                // 53
        bool approved_colour_settings = false;     // 54
        int32_t rotation = 0;                      // 55, degrees
        int32_t mark_position = 0;                 // 56
        bool value55 = false;                      // 57
        bool value56 = true;                       // 58
        int32_t staple = 0;                        // 59
        std::string staple_position;               // 60
        int32_t value59 = 0;                       // 61
        int32_t value60 = 0;                       // 62
        HvPagePlacement placement;                 // 63
        // Both sides share slot 64 because one call, GetDocumentPageSize, reads them together.
        double document_width = 0;                 // 64, points; 0: the document set none
        double document_height = 0;

        // Compares field by field; doubles must match exactly, so widths of 595.0 and 595.3 make
        // two devices differ. A field added above joins the comparison by itself, but copy_from
        // must be extended by hand.
        bool operator==(const Values&) const = default;
    };

    PSPageDevice() = default;
    // Taken by value and moved in, so a caller that moves its Values hands over the texts and
    // lists without copying them.
    explicit PSPageDevice(Values values) : values_(std::move(values)) {}
    virtual ~PSPageDevice() = default;

    // Gives the same pointer for the unknown interface and for IHvPSPageDevice, and null for any
    // other name.
    void* find_interface(const char* const& name);

    // Write access for the build. Changing a text or list through it can move the storage that the
    // const char* getters point into, so it must not be used once someone holds such a pointer.
    Values& values() { return values_; }
    const Values& values() const { return values_; }

    // Reads all properties of another page device, in slot order; the
    // reference the call received is dropped on return. Null reads nothing.
    void copy_from(InterfacePtr<IHvPSPageDevice> source);

    // The getters hand over their fields as they stand, with no unit conversion and no range check
    // on the value.
    double GetPageWidth() override { return values_.page_width; }
    double GetPageHeight() override { return values_.page_height; }
    double GetMediaWeight() override { return values_.media_weight; }
    // The pointer goes into values_. It is an empty text, not null, when no class is set, and a
    // caller that wants to keep the text beyond this object must copy it.
    const char* GetMediaClass() override { return values_.media_class.c_str(); }
    int32_t GetLeadingEdge() override { return values_.leading_edge; }
    bool IsManualFeed() override { return values_.manual_feed; }
    bool IsNoInputSlot() override { return values_.no_input_slot; }
    int32_t GetInputSlotIndex() override { return values_.input_slot_index; }
    int32_t GetMediaPosition() override { return values_.media_position; }
    double GetResolutionX() override { return values_.resolution_x; }
    double GetResolutionY() override { return values_.resolution_y; }
    bool IsDuplex() override { return values_.duplex; }
    bool IsTumble() override { return values_.tumble; }
    const char* GetDeviceName() override { return values_.device_name.c_str(); }
    const char* GetOutputBin() override { return values_.output_bin.c_str(); }
    int32_t GetCopies() override { return values_.copies; }
    bool GetCollate() override { return values_.collate; }
    bool GetReverseOrder() override { return values_.reverse_order; }
    const char* GetProcessColorModel() override { return values_.process_colour_model.c_str(); }
    bool GetValue20() override { return values_.value20; }
    int32_t GetList21Count() override { return count(values_.list21); }
    const char* GetList21Item(int32_t index) override { return item(values_.list21, index); }
    int32_t GetSeparationCount() override { return count(values_.separation_names); }
    // An index outside the list gives an empty text: with three names, 0 to 2 give a name, while 3
    // and -1 give "".
    const char* GetSeparationName(int32_t index) override {
        return item(values_.separation_names, index);
    }
    int32_t GetValue25() override { return values_.value25; }
    const char* GetColorPath() override { return values_.colour_path.c_str(); }
    const char* GetColorTargetAdjustment() override {
        return values_.colour_target_adjustment.c_str();
    }
    const char* GetTargetProfile() override { return values_.target_profile.c_str(); }
    const char* GetValue29() override { return values_.value29.c_str(); }
    const char* GetPaperProfile() override { return values_.paper_profile.c_str(); }
    const char* GetCMYKSourceProfile() override { return values_.cmyk_source_profile.c_str(); }
    const char* GetValue32() override { return values_.value32.c_str(); }
    const char* GetColorTargetAdjustment2() override {
        return values_.colour_target_adjustment2.c_str();
    }
    const char* GetRGBSpaceKey() override { return values_.rgb_space_key.c_str(); }
    bool GetValue35() override { return values_.value35; }
    const char* GetRenderingIntent() override { return values_.rendering_intent.c_str(); }
    bool IsPreSeparated() override { return values_.pre_separated; }
    bool GetValue38() override { return values_.value38; }
    bool GetValue39() override { return values_.value39; }
    bool GetValue40() override { return values_.value40; }
    int32_t GetAntiAliasingLevel() override { return values_.anti_aliasing_level; }
    int32_t GetValue42() override { return values_.value42; }
    bool GetValue43() override { return values_.value43; }
    bool GetValue44() override { return values_.value44; }
    bool GetRecombineSeparations() override { return values_.recombine_separations; }
    bool GetValue46() override { return values_.value46; }
    const char* GetCMYKControlScale() override { return values_.cmyk_control_scale.c_str(); }
    const char* GetGrayControlScale() override { return values_.grey_control_scale.c_str(); }
    bool GetPrintJobSlug() override { return values_.print_job_slug; }
    int32_t GetJobSlugContents() override { return values_.job_slug_contents; }
    int32_t GetPlacementCode() override { return values_.placement_code; }
    bool GetApprovedColorSettings() override { return values_.approved_colour_settings; }
    int32_t GetRotation() override { return values_.rotation; }
    int32_t GetMarkPosition() override { return values_.mark_position; }
    bool GetValue55() override { return values_.value55; }
    bool GetValue56() override { return values_.value56; }
    int32_t GetStaple() override { return values_.staple; }
    const char* GetStaplePosition() override { return values_.staple_position.c_str(); }
    int32_t GetValue59() override { return values_.value59; }
    int32_t GetValue60() override { return values_.value60; }
    // Copies the structure into the caller's storage; a null pointer is ignored.
    void GetPagePlacement(HvPagePlacement* placement) override {
        if (placement != nullptr)
            *placement = values_.placement;
    }
    // Either pointer may be null, so a caller can ask for one side alone.
    void GetDocumentPageSize(double* width, double* height) override;

private:
    // The interface counts in int32_t and a vector in size_t, so a list must stay within
    // 2,147,483,647 items.
    static int32_t count(const std::vector<std::string>& list) {
        return static_cast<int32_t>(list.size());
    }
    // Takes the list as an argument so that both lists share one bounds check.
    static const char* item(const std::vector<std::string>& list, int32_t index);

    // The object's only state. Nothing here locks it, so the build has to finish before another
    // thread reads.
    Values values_;
};

// The placement code 2xy of a placement option 0 to 8 (column x from the
// left, row y from the bottom); 0 for any other option.
int32_t placement_code(int32_t placement_option);
