#pragma once
// ControlScalePageSetup: the page setup that prints the job's control scale
// (a small EPS strip of colour or grey patches, ControlScaleFolders.h) on
// every page, and the job slug after it.
//
// The interpreter calls AddPageMarks once per page. Each call takes the
// page's plate from the queue (PagePlate.h), works out anew which control
// scale the page gets, the page's margins, where the scale goes and where the
// slug goes, and hands the PostScript of each to the interpreter's sink. A
// reset call only sets the page number back to 1.
//
// State kept between pages: the page number (1 at construction and after a
// reset call, advanced by each slug that prints its page line), the slug
// texts and the job id (set before the job starts), the report destination.
// Everything else belongs to the page being marked.
//
// Life and threads: made with HvObject, one per job, by the PostScript
// processor, which sets the report destination, the job id and the slug texts
// before the interpreter's job starts; all calls then come from the
// interpreter on the processor's thread. The queue base locks itself.

#include "rip/marks/SeparationsQueue.h"

#include "core/contract/IHvPSPageSetup.h"
#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <string>

class IHvJobInfo;
struct EpsFacts;
struct PagePlate;

class ControlScalePageSetup : public IHvPSPageSetup, public StdSeparationsQueue {
public:
    // Resolves the CMYK and grey control-scale folders of the program folder.
    ControlScalePageSetup();

    // "IHvUnknown" and "IHvPSPageSetup": this object; "ISeparationsQueue": its
    // queue.
    void* find_interface(const char* const& name);

    void PreparePage(int32_t, int32_t, int32_t, int32_t) override {}
    // Marks the page and answers result. A file that cannot be read, or any
    // other failure of the control scale, leaves the page without one and
    // without a warning; a failure of the slug is logged as "Job Slug Failed".
    bool AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info, int32_t,
                      bool reset, bool result, IHvUnknown* sink) override;

    // Where job warnings go (a control scale that is not an EPS file, or too
    // wide to share the page with the slug); none are sent while it is null.
    virtual void set_report_destination(IMessageDest* destination);
    virtual void set_job_id(int32_t job_id);

    // The slug's texts, from the job, as the job-slug setup (the preference
    // JobSlugSetup) chooses: bit 0 the document path, bit 1 the display name
    // (each at most 255 characters), bit 7 the job id. Called by whoever
    // builds the job's page device, before the job starts.
    void fill_slug_texts(IHvJobInfo& job, int32_t slug_setup);

protected:
    ~ControlScalePageSetup() = default;

private:
    void prepare_page(IHvPSPageDevice& page_device, bool separated);
    void find_page_margins(IHvPSPageDevice& page_device, IHvPSPrinterTypeInfo* type_info);

    // ControlScalePageSetup_place.cpp
    void place_control_scale(IHvUnknown* sink, const PagePlate& plate);
    void find_placement(const EpsFacts& scale);
    std::string placement_postscript(const EpsFacts& scale, const PagePlate& plate) const;
    void warn(uint32_t text_id);

    // ControlScalePageSetup_slug.cpp
    void print_job_slug(IHvUnknown* sink, IHvPSPageDevice& page_device, bool separated);
    std::string job_slug_postscript(IHvPSPageDevice& page_device, bool separated);
    std::string job_slug_lines(IHvPSPageDevice& page_device, bool separated);

    bool is_cmyk_page() const { return colour_model_ == "DeviceCMYK"; }

    const std::wstring cmyk_folder_;
    const std::wstring grey_folder_;

    // Of the page being marked.
    std::wstring scale_path_;
    double page_width_ = 0;
    double page_height_ = 0;
    std::string scale_name_;
    std::string interpreter_path_;
    int32_t position_code_ = 0;
    std::string colour_model_;
    bool slug_wanted_ = false;
    bool scale_chosen_ = false;
    double left_margin_ = 0;
    double top_margin_ = 0;
    double bottom_margin_ = 0;
    double printable_width_ = 0;
    double printable_height_ = 0;
    // The right and top edges of the scale placed on this page, measured from
    // its placement; 0 when the page has none. The slug stands to their right.
    double scale_right_ = 0;
    double scale_top_ = 0;
    double placement_x_ = 0;
    double placement_y_ = 0;
    bool frame_plate_ = false;

    // Of the job.
    int32_t page_number_ = 1;
    std::string slug_document_text_;
    std::string slug_job_text_;
    int32_t job_id_ = 0;
    InterfacePtr<IMessageDest> report_destination_;
};
