#pragma once
// FrameModeSepsProcessor: the stage that recombines a page rendered as
// plates, one after another, into one colour-managed CMYK frame.
//
// Per page: the PageBeginMessage passes on as CMYK (colour model 4) without
// spot names. Each plate follows between a SeparationBeginMessage and a
// SeparationEndMessage, as the page's lines (line mode) or as one frame. The
// process plates ("Cyan", "Magenta", "Yellow", "Black") are copied into the
// four planes of the frame buffer; every other plate is a spot colour, looked
// up in the spot-colour libraries. At the PageEndMessage the frame goes on as
// one planar ImageFrameMessage, and the stage waits for its release before it
// passes the PageEndMessage on.
//
// Order on a page: the process colours are converted once, as soon as all
// four process plates are in, or at the page's end when some never came;
// spots are overprinted onto converted values only. A spot plate that comes
// before that is kept aside and overprinted right after the conversion.
//
// Failures of a page: spot names no library holds make one error after the
// page's plates were read; a 13th spot plate, or a plate whose frame does not
// fit the page's frame buffer, fails at once. When the pipeline expects a
// Black plate, every page without one gives the job a warning.
//
// The frame buffer follows the lending rule of FrameBuffer.h: the stage fills
// the pipeline's buffer while it is not lent, and one of its own when a frame
// was not released in time; a page the pipeline's buffer cannot hold fails.
//
// Threads: init before the stage starts; the rest on its thread.

#include "rip/raster/FrameBuffer.h"
#include "rip/raster/ProcessColourConversion.h"
#include "rip/raster/RasterStage.h"
#include "rip/raster/SepsTransform.h"
#include "rip/raster/SpotColours.h"

#include "colour/icc/iccDeviceLink.h"
#include "foundation/PageMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FrameModeSepsProcessor : public RasterStage {
public:
    static constexpr uint32_t default_release_time_limit_ms = 600000;

    explicit FrameModeSepsProcessor(uint32_t release_time_limit_ms = default_release_time_limit_ms);
    ~FrameModeSepsProcessor() override;

    // Reads the separation profile (osl_runtime_error 182 or 183). The
    // conversion of the process colours may be null (they stay as rendered).
    // Line mode: plates arrive as lines, else as frames. The frame buffer is
    // the pipeline's; null lets the stage use buffers of its own.
    void init(int32_t job_id, std::unique_ptr<ProcessColourConversion> conversion,
              const std::wstring& separation_profile, const std::wstring& media_name,
              bool line_mode, std::shared_ptr<FrameBuffer> frame_buffer, bool expects_black_1,
              bool expects_black_2);

    void process() override;

private:
    enum class PlateKind { process, spot, skipped };
    struct Plate {
        PlateKind kind = PlateKind::skipped;
        size_t index = 0; // the process plane, or the page's spot
    };
    // A spot plate that came before the process colours were converted.
    struct HeldSpot {
        size_t spot = 0;
        std::vector<uint8_t> tints; // height x width
    };

    void begin_page(std::unique_ptr<PageBeginMessage> page);
    void assemble_page();
    Plate plate_named(const std::wstring& name);
    void read_plate(const Plate& plate);
    void read_plate_lines(const Plate& plate);
    void read_plate_frame(const Plate& plate);
    // Claims the frame for the page when its first plate's data arrive.
    void prepare_planes();
    void store_row(const Plate& plate, int32_t row, const uint8_t* samples);
    void overprint_row(size_t spot, int32_t row, const uint8_t* tints);
    void convert_process_colours();
    void send_frame();
    void warn_without_black();

    uint32_t release_time_limit_ms_;
    std::shared_ptr<FrameBuffer> frame_buffer_; // the pipeline's
    std::shared_ptr<FrameBuffer> own_buffer_;
    std::shared_ptr<FrameBuffer> page_buffer_; // the current page's, once claimed
    // The buffer whose last frame came back in time; only compared.
    const FrameBuffer* returned_ = nullptr;
    PageGeometry geometry_;
    bool line_mode_ = true;
    int32_t row_stride_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t job_id_ = 0;
    int32_t spot_count_ = 0;
    std::vector<std::wstring> spot_names_; // the plates met on the current page
    std::vector<SpotColour> spots_;
    std::vector<HeldSpot> held_spots_;
    std::array<bool, 4> process_in_{};
    bool converted_ = false;
    std::unique_ptr<ProcessColourConversion> conversion_;
    std::unique_ptr<iccDeviceLink> separation_profile_;
    std::unique_ptr<SepsTransform> transform_;
    std::optional<SpotLookup> lookup_;
    std::array<bool, 2> expects_black_{};
    bool black_seen_ = false;
    std::wstring media_kind_;
};
