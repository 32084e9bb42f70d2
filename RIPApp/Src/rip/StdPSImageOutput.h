#pragma once
// What the band and frame outputs share: the page and separation state of a
// job's raster, the colour code of its pages and the messages that frame
// them, and the separations queue the processor fills from the job's DSC
// comments (plate names, and the page marker between pages).
//
// State: a page is open from "start a page" (PageBeginMessage) to "end a
// page" (PageEndMessage). A page of plates that are recombined stays open
// across the interpreter's pages until the next page marker, the last
// separation name, or the output's end. Only start_page and end_page change
// it. The separation number counts separations begun on the open page.
//
// The processor sets the output up before the job starts; the interpreter
// then calls it on the processor's thread. The queue takes its own lock.

#include "core/contract/IHvBandProgress.h"
#include "core/contract/IHvFrameProgress.h"
#include "core/contract/IHvPSImageOutput.h"
#include "core/contract/IHvPSPageDevice.h"
#include "foundation/IMessageDest.h"
#include "foundation/InterfacePtr.h"
#include "foundation/LineBands.h"
#include "foundation/PageMessages.h"
#include "rip/marks/SeparationsQueue.h"

#include <cstdint>
#include <string>
#include <vector>

class StdPSImageOutput : public IHvPSImageOutput, public StdSeparationsQueue {
public:
    // The interpreter's colour models of BeginPage.
    enum ColourModel : int32_t {
        model_cmyk = 0,
        model_grey = 1,
        model_separations = 2,
        model_rgb = 3
    };
    enum Arrangement : int32_t { planar = 0, interleaved = 1, band_major = 2 };

    void* find_interface(const char* const& name);

    void set_sender_id(uint32_t sender_id) { sender_id_ = sender_id; }
    void set_destinations(InterfacePtr<IMessageDest> downstream, InterfacePtr<IMessageDest> report);

    int32_t get_page_number() const { return page_number_; }
    int32_t get_colour_code() const { return colour_code_; }
    bool is_page_open() const { return page_open_; }
    bool is_recombining() const { return recombine_; }

protected:
    StdPSImageOutput() = default;
    ~StdPSImageOutput();

    // The raster an output renders, and the texts of its refusals.
    struct PageChecks {
        bool frame_mode;
        // The CMYK arrangement the output cannot take.
        int32_t refused_cmyk_arrangement;
        const wchar_t* wrong_mode;
        const wchar_t* band_major;
        const wchar_t* rgb;
        const wchar_t* cmyk_arrangement;
        const wchar_t* no_page_device;
    };
    // Step 1 of BeginPage: throws osl_logic_error with the output's text for
    // a raster it does not render or a missing page device.
    static void check_page(const PageChecks& checks, const IHvPSPageDevice* page_device,
                           int32_t colour_model, bool frame_mode, int32_t arrangement);
    // The last step of BeginPage: the page opens, unless it is held open
    // across the interpreter's pages for its plates.
    void open_page_unless_held(bool held_for_plates);

    // The colour code and the recombine flag of a page; recombine is the
    // page device's wish.
    void choose_colour_code(bool recombine_wanted);
    // Steps 2 to 4 of BeginPage after the checks.
    void take_page(IHvPSPageDevice& page_device, int32_t colour_model, int32_t width,
                   int32_t stride, int32_t height);

    void start_page();
    void end_page();
    void begin_separation(const std::string& name);
    void end_separation();
    // The name of the next plate; a page marker ends the open page first.
    std::string pop_plate_name();
    // Downstream; lines go in bands, so whoever sends lines flushes them
    // before handing control back to the interpreter.
    void send(Message* message);
    void flush_lines();

    // The progress object's own steps.
    virtual void progress_begin_page() = 0;
    virtual void progress_end_page() = 0;

    uint32_t sender_id_ = 0;
    int32_t page_number_ = 0;
    int32_t colour_model_ = model_cmyk;
    int32_t width_ = 0;
    int32_t stride_ = 0;
    int32_t height_ = 0;
    bool recombine_ = false;
    int32_t colour_code_ = page_colour_cmyk;
    int32_t separation_number_ = 0;
    PageGeometry geometry_{};
    std::vector<std::string> separation_names_;
    InterfacePtr<IMessageDest> downstream_;
    InterfacePtr<IMessageDest> report_;

private:
    bool page_open_ = false;
    LineBandSender band_sender_;
};
