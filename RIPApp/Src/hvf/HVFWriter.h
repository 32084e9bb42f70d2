#pragma once
// HVFWriter: the last stage of the RIP pipeline, which stores every page of a
// job as an HVF page file (HVFFormat.h) in the RIP'ed-page folder and puts
// the file's path into the page's PageBeginMessage.
//
// Per page: begun (file open, strip tables and buffers made), lines or a
// frame collected into strips and each strip written as it fills, ended (the
// strip tables and IFDs written, the file closed). A file is open only from
// its page's begin to its end. A failure, a stop or the job's end inside a
// page closes and removes that page's file, so no partial page file stays.
//
// Messages: JobBeginMessage, PageBeginMessage, PageEndMessage and other
// pass-through messages go on to the next stage; image lines, frames,
// separation begin and end messages and JobSlugLocationMessage are consumed.
// The pipeline gets a NewHVFPageMessage for each composite page file and a
// NewPageMessage (width, lines) for every page.
//
// Made as HvObject<HVFWriter> and set up (init, then the optional hand-overs)
// by the pipeline builder before it starts the stage; everything else runs on
// the stage's thread. One writer serves one job.

#include "core/contract/IHvCompression.h"
#include "foundation/ImageData.h"
#include "foundation/InterfacePtr.h"
#include "foundation/StdPoG.h"
#include "hvf/HVFFormat.h"
#include "hvf/TIFFFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IHvJobInfo;
class ImageFrameMessage;
class PageBeginMessage;
class PageEndMessage;

class HVFWriter : public StdPoG {
public:
    // A wide-text tag of the first page file (32770 to 32772) and its text.
    struct Text {
        uint16_t tag = 0;
        std::wstring text;
    };

    HVFWriter();
    ~HVFWriter() override;

    // Takes the job id and, with use_printer_compression, the name of the
    // job's printer type; frames says whether image data comes as frames or
    // as lines.
    void init(IHvJobInfo* job, const std::wstring& output_folder, bool frames,
              bool use_printer_compression);
    // The compression the job's printer type supplies for its strips, or
    // none; used only when init was asked to. Without it the strips are
    // PackBits-coded (RLECompression).
    void set_printer_compression(InterfacePtr<IHvCompression> compression);
    // The job's settings record as written into a MemArchive, the job's
    // copies, and the texts for the first page file; every page file carries
    // the record and the copies, only the first the texts.
    void set_job_settings(std::vector<uint8_t> settings_block, int32_t copies,
                          std::vector<Text> texts);

    void process() override;
    // A JobSlugLocationMessage becomes tag 32773 of the open page file, or is
    // dropped between pages; the rest is StdPoG's.
    void handle_message(Message* message) override;

private:
    struct StripTables {
        std::vector<uint32_t> offsets;
        std::vector<uint32_t> counts;
    };

    // Everything that lives from a page's begin to its end.
    struct Page {
        int32_t mode = 0;
        std::wstring path;
        int32_t width = 0;
        int32_t lines = 0;
        double x_dpi = 0.0;
        double y_dpi = 0.0;
        int32_t rows_per_strip = 0;
        int32_t strips = 0;
        InterfacePtr<IHvCompression> compression;  // modes 1 and 4
        bool own_coding = false;                   // compression is the server's PackBits
        std::vector<uint8_t*> rows;                // the lines of the strip being collected
        std::vector<ImageData::Buffer> owned_rows; // those of them the stage owns
        std::vector<size_t> owned_bytes;           // their sizes when known, else 0
        int32_t collected = 0;
        int32_t next_strip = 0;
        std::vector<uint8_t> strip_buffer;
        std::array<std::optional<StripTables>, hvf_max_separations> tables;
        uint32_t next_spot_ifd = 4;
    };

    void write_page(std::unique_ptr<PageBeginMessage> page);
    void begin_page(std::unique_ptr<PageBeginMessage> page);
    void choose_compression();
    void end_page(std::unique_ptr<PageEndMessage> end);
    // Closes the page's file, whatever state it is in, and removes it.
    void abandon_page();

    void add_page_tags(uint32_t ifd, const std::wstring& ink_name);
    void write_strip(uint32_t ifd, int32_t length);
    // The same for a strip coded elsewhere than in the page's strip buffer.
    void write_strip(uint32_t ifd, const uint8_t* data, int32_t length);

    // HVFWriter_modes.cpp: the image data of each page mode.
    void write_planar_strips(const ImageFrameMessage& frame);
    void write_composite_frame();
    void write_composite_lines();
    // owned, when set, has owned_bytes bytes (0: not known); it goes back to
    // the line buffers once its strip is written.
    void collect(uint8_t* line, ImageData::Buffer owned, size_t owned_bytes = 0);
    void compress_strip();
    void write_separations();
    void write_separation(const std::wstring& name);
    uint32_t separation_ifd(const std::wstring& name);

    int32_t bytes_per_pixel() const { return page_.mode == hvf_mode_cmyk ? 4 : 1; }

    int32_t job_id_ = 0;
    std::wstring folder_;
    bool frames_ = false;
    bool use_printer_compression_ = false;
    std::wstring printer_type_name_;
    InterfacePtr<IHvCompression> printer_compression_;
    std::vector<uint8_t> settings_block_;
    int32_t copies_ = 1;
    std::vector<Text> texts_;

    TIFFFile tiff_;
    Page page_;
    // The strips of a planar frame coded on several threads, one buffer for
    // each strip in flight; kept from page to page.
    std::vector<std::vector<uint8_t>> coding_slots_;
};
