// The page file writer's set-up, its stage body, and the begin and end of a
// page; the image data of each mode is in HVFWriter_modes.cpp.
#include "hvf/HVFWriter.h"

#include "core/contract/IHvJobInfo.h"
#include "foundation/FileUtilities.h"
#include "foundation/HvObject.h"
#include "foundation/JobMessages.h"
#include "foundation/JobSlugLocationMessage.h"
#include "foundation/NewPageMessage.h"
#include "foundation/PageMessages.h"
#include "foundation/PathNames.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "hvf/NewHVFPageMessage.h"
#include "hvf/PackBits.h"
#include "hvf/RLECompression.h"
#include "hvf/RasterTexts_private.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <new>

namespace {

// Bytes before coding, not pixels: a CMYK page 5000 pixels wide has lines of 20000 bytes, so at
// most 52 lines go into a strip.
constexpr int64_t composite_strip_bytes = 1048576; // raw pixels a strip holds at most
constexpr int64_t separation_strip_bytes = 262144;
constexpr int32_t printer_type_capacity = 256;
constexpr uint32_t resolution_denominator = 10000;
constexpr uint16_t photometric_separated = 5;
constexpr uint16_t ink_set_cmyk = 1;
constexpr uint16_t ink_set_separations = 2;
constexpr uint16_t unit_inch = 2;

// begin_page makes strips and buffers just for these modes, and write_page closes the file of a
// page in another mode at once.
bool writes_image(int32_t mode) {
    return mode == hvf_mode_gray || mode == hvf_mode_cmyk || mode == hvf_mode_separations;
}

// The zero becomes part of the string, so size() counts it: "Cyan" gives 5 units.
std::u16string with_nul(const std::wstring& text) {
    return platform::to_utf16(text) + u'\0';
}

} // namespace

HVFWriter::HVFWriter() = default;
HVFWriter::~HVFWriter() = default;

void HVFWriter::init(IHvJobInfo* job, const std::wstring& output_folder, bool frames,
                     bool use_printer_compression) {
    folder_ = output_folder;
    frames_ = frames;
    job_id_ = job->GetJobId();
    page_ = Page{};
    use_printer_compression_ = use_printer_compression;
    if (use_printer_compression) {
        std::array<wchar_t, printer_type_capacity> name{};
        job->GetPrinterTypeName(name.data(), printer_type_capacity);
        // The name ends inside the array even if the call filled it to the last element; at most
        // 255 characters are kept.
        name.back() = L'\0';
        printer_type_name_ = name.data();
    }
}

void HVFWriter::set_printer_compression(InterfacePtr<IHvCompression> compression) {
    printer_compression_ = std::move(compression);
}

void HVFWriter::set_job_settings(std::vector<uint8_t> settings_block, int32_t copies,
                                 std::vector<Text> texts) {
    settings_block_ = std::move(settings_block);
    copies_ = copies;
    texts_ = std::move(texts);
}

// The loop has no exit of its own: it runs until something in it throws. The next page is awaited
// outside the try block, because between pages there is no file to remove.
void HVFWriter::process() {
    StdPoG::handle_message(next_of<JobBeginMessage>().release());
    for (;;) {
        std::unique_ptr<PageBeginMessage> page = next_of<PageBeginMessage>();
        try {
            write_page(std::move(page));
        } catch (...) {
            abandon_page();
            throw;
        }
    }
}

void HVFWriter::handle_message(Message* message) {
    if (auto* slug = dynamic_cast<JobSlugLocationMessage*>(message)) {
        // The message is not passed on, so it is deleted here on return, whether or not a file was
        // open to take its values.
        const std::unique_ptr<JobSlugLocationMessage> owned(slug);
        if (tiff_.is_open())
            tiff_.add_tag(0, hvf_tag::slug_location, tiff_slong, 5, slug->get_values().data());
        return;
    }
    StdPoG::handle_message(message);
}

void HVFWriter::write_page(std::unique_ptr<PageBeginMessage> page) {
    // Read before the move: begin_page hands the message to the next stage, and it must not be
    // touched after that.
    const int32_t mode = page->get_colour_space();
    begin_page(std::move(page));
    switch (mode) {
    case hvf_mode_cmyk:
    case hvf_mode_gray:
        if (frames_)
            write_composite_frame();
        else
            write_composite_lines();
        // Composite pages wait for their end message here. write_separations meets it in its own
        // loop and calls end_page itself, so waiting again there would swallow the next page.
        end_page(next_of<PageEndMessage>());
        break;
    case hvf_mode_separations:
        write_separations();
        break;
    default:
        // Nothing of this page can be stored: its file stays an empty
        // container, and its messages pass by.
        tiff_.close();
        page_ = Page{};
        break;
    }
}

void HVFWriter::begin_page(std::unique_ptr<PageBeginMessage> page) {
    const PageGeometry& geometry = page->get_geometry();
    // Strip counters, tables and the next spot IFD start afresh, so nothing of the page before can
    // reach this one.
    page_ = Page{};
    page_.mode = page->get_colour_space();
    page_.width = geometry.pixels_per_line;
    page_.lines = geometry.lines;
    page_.x_dpi = geometry.x_resolution;
    page_.y_dpi = geometry.y_resolution;
    // Refused before the file exists: a page without pixels has no strips.
    if (writes_image(page_.mode) && (page_.width <= 0 || page_.lines <= 0))
        throw osl_runtime_error(get_text(raster_text::empty_page));

    const bool separations = page_.mode == hvf_mode_separations;
    std::wstring path = folder_;
    append_to_path(
        path, intermediate_file_name(job_id_, page->get_page_number(),
                                     separations ? hvf_separations_extension : hvf_page_extension));
    delete_file(path); // a page written before is replaced; one that stays makes the open fail
    tiff_.open(path, true, true);
    // Set only once the open has succeeded. abandon_page deletes whatever path is held here, so a
    // page refused earlier leaves nothing to delete.
    page_.path = path;
    page->set_file_name(path);

    if (writes_image(page_.mode)) {
        int64_t rows = 0;
        if (separations) {
            // A width of 10000 gives 26 rows. A page wider than 262144 pixels gives 0, which the
            // clamp below raises to 1.
            rows = separation_strip_bytes / page_.width;
        } else {
            choose_compression();
            // Computed in 64 bits, since four bytes for each pixel of a very wide page could pass
            // the 32-bit range.
            const int64_t line_bytes = int64_t(page_.width) * bytes_per_pixel();
            rows = std::min<int64_t>(
                page_.compression->GetLinesPerStrip(page_.width, bytes_per_pixel()),
                composite_strip_bytes / line_bytes);
        }
        // The bounds are in order because a page without lines was refused above.
        rows = std::clamp<int64_t>(rows, 1, page_.lines);
        page_.rows_per_strip = static_cast<int32_t>(rows);
        // Rounded up so that a short last strip is counted: 100 lines at 26 rows give 125 / 26 = 4
        // strips, the last with 22 lines.
        page_.strips = (page_.lines + page_.rows_per_strip - 1) / page_.rows_per_strip;

        int64_t buffer_size = 0;
        if (separations) {
            buffer_size = rows * packbits_max_row_size(page_.width);
        } else {
            // collect stores lines by index and never grows these three vectors, so they need one
            // place for each row of a full strip.
            page_.rows.assign(size_t(rows), nullptr);
            page_.owned_rows.resize(size_t(rows));
            page_.owned_bytes.assign(size_t(rows), 0);
            if (!page_.compression->Prepare(page_.width, bytes_per_pixel(), page_.rows_per_strip))
                throw std::bad_alloc();
            buffer_size =
                page_.compression->GetMaxSize(page_.width, bytes_per_pixel(), page_.rows_per_strip);
        }
        // A negative size turned into size_t would become a huge request, so it is reported as
        // lack of memory first.
        if (buffer_size < 0)
            throw std::bad_alloc();
        // This size is also the limit write_strip holds each coded strip to.
        page_.strip_buffer.resize(size_t(buffer_size));
    }
    // The last step, as the message then belongs to the next stage. The file name is already in
    // it, and an earlier throw would have freed it here.
    StdPoG::handle_message(page.release());
}

void HVFWriter::choose_compression() {
    // Both are needed: a job that asked for printer compression but was handed none falls back to
    // PackBits.
    if (use_printer_compression_ && printer_compression_) {
        page_.compression = printer_compression_;
        const std::string name = narrow(printer_type_name_);
        // The count includes the terminating zero that c_str() supplies.
        tiff_.add_tag(0, hvf_tag::compression_type, tiff_ascii,
                      static_cast<uint32_t>(name.size() + 1), name.c_str());
        return;
    }
    page_.compression = InterfacePtr<IHvCompression>(new HvObject<RLECompression>(), false);
    // Lets write_composite_frame code a planar CMYK frame directly from its planes on several
    // threads, going round the compression object.
    page_.own_coding = true;
}

// Must run for an IFD before its first strip, because it makes the tables write_strip fills.
// Composite pages use IFD 0; separated pages use 0 to 3 for the process plates and 4 upwards for
// spots.
void HVFWriter::add_page_tags(uint32_t ifd, const std::wstring& ink_name) {
    const auto add_short = [&](uint16_t tag, uint16_t value) {
        tiff_.add_tag(ifd, tag, tiff_short, 1, &value);
    };
    const auto add_long = [&](uint16_t tag, uint32_t value) {
        tiff_.add_tag(ifd, tag, tiff_long, 1, &value);
    };
    const auto add_resolution = [&](uint16_t tag, double dpi) {
        // Adding 0.5 rounds to the nearest ten-thousandth: 304.8 dpi is stored as 3048000 / 10000.
        const uint32_t value[2] = {static_cast<uint32_t>(dpi * resolution_denominator + 0.5),
                                   resolution_denominator};
        tiff_.add_tag(ifd, tag, tiff_rational, 1, value);
    };
    const bool cmyk = page_.mode == hvf_mode_cmyk;
    const bool separations = page_.mode == hvf_mode_separations;

    add_long(hvf_tag::image_width, uint32_t(page_.width));
    add_long(hvf_tag::image_length, uint32_t(page_.lines));
    // Grey pages and single plates get 0, which in TIFF means that zero is white, matching bytes
    // where 0 is no ink.
    add_short(hvf_tag::photometric, cmyk ? photometric_separated : 0);
    if (cmyk)
        add_short(hvf_tag::samples_per_pixel, 4);
    add_long(hvf_tag::rows_per_strip, uint32_t(page_.rows_per_strip));
    add_resolution(hvf_tag::x_resolution, page_.x_dpi);
    add_resolution(hvf_tag::y_resolution, page_.y_dpi);
    add_short(hvf_tag::resolution_unit, unit_inch);
    if (cmyk)
        add_short(hvf_tag::ink_set, ink_set_cmyk);
    if (separations) {
        add_short(hvf_tag::ink_set, ink_set_separations);
        const std::u16string name = with_nul(ink_name);
        tiff_.add_tag(ifd, hvf_tag::ink_names, tiff_wide, static_cast<uint32_t>(name.size()),
                      name.data());
        add_short(hvf_tag::number_of_inks, 1);
    }
    // One entry for each strip, zero at first. A process plate that never came keeps these zeros,
    // as no strip is written for it.
    page_.tables[ifd] = StripTables{std::vector<uint32_t>(size_t(page_.strips)),
                                    std::vector<uint32_t>(size_t(page_.strips))};

    // Job-wide tags go into IFD 0 only. Without a settings block the copies and texts are left out
    // too.
    if (ifd != 0 || settings_block_.empty())
        return;
    tiff_.add_tag(0, hvf_tag::settings, tiff_byte, static_cast<uint32_t>(settings_block_.size()),
                  settings_block_.data());
    add_short(hvf_tag::copies, static_cast<uint16_t>(copies_));
    for (const Text& text : texts_) {
        const std::u16string units = platform::to_utf16(text.text);
        tiff_.add_tag(0, text.tag, tiff_wide, static_cast<uint32_t>(units.size()), units.data());
    }
    // Emptied after use, so the loop above finds nothing on later pages.
    texts_.clear();
}

void HVFWriter::write_strip(uint32_t ifd, int32_t length) {
    write_strip(ifd, page_.strip_buffer.data(), length);
}

// Strips must arrive in order, since next_strip gives the table index; write_separation sets it
// back to 0 for each plate. The data may lie in a coding slot, which is at least as large as the
// strip buffer, so the same length limit holds.
void HVFWriter::write_strip(uint32_t ifd, const uint8_t* data, int32_t length) {
    // A coder that claims more than its buffer holds has already failed.
    if (length < 0 || size_t(length) > page_.strip_buffer.size())
        throw osl_logic_error(L"The strip compression wrote more than it allowed for.");
    StripTables& tables = *page_.tables[ifd];
    const auto k = size_t(page_.next_strip++);
    // at() throws if more strips come than the tables were made for.
    tables.counts.at(k) = uint32_t(length);
    tables.offsets.at(k) = tiff_.write_data(uint32_t(length), data);
}

// Runs after the last strip, when the offsets and byte counts are final. They go in before the
// close, and messages are sent only after it.
void HVFWriter::end_page(std::unique_ptr<PageEndMessage> end) {
    for (uint32_t ifd = 0; ifd < page_.tables.size(); ++ifd) {
        if (!page_.tables[ifd])
            continue;
        const StripTables& tables = *page_.tables[ifd];
        tiff_.add_tag(ifd, hvf_tag::strip_offsets, tiff_long, uint32_t(page_.strips),
                      tables.offsets.data());
        tiff_.add_tag(ifd, hvf_tag::strip_byte_counts, tiff_long, uint32_t(page_.strips),
                      tables.counts.data());
    }
    std::vector<uint8_t> block;
    // Separated pages have no compression object, so their block stays empty and no tag is
    // written.
    if (page_.compression) {
        const int32_t size = page_.compression->GetDataSize();
        if (size > 0) {
            block.resize(size_t(size));
            page_.compression->GetData(block.data());
            tiff_.add_tag(0, hvf_tag::compression_data, tiff_byte, uint32_t(size), block.data());
        }
    }
    tiff_.close();

    // The page is finished from here on. If a send below throws, abandon_page finds an empty path
    // and leaves the complete file in place.
    const Page page = std::exchange(page_, Page{});
    // Told only once the file is complete, as the pipeline may read it at once.
    if (page.mode != hvf_mode_separations)
        send(new NewHVFPageMessage(id_, page.path, std::move(block)));
    auto* news = new NewPageMessage(page.width, page.lines);
    news->set_sender_id(id_);
    send(news);
    // The end message goes on last, after the file is closed and both announcements are sent.
    StdPoG::handle_message(end.release());
}

void HVFWriter::abandon_page() {
    // The path is taken out as the page is reset, which also frees its buffers. The close comes
    // before the delete, and its failure is swallowed so that the delete still runs and process()
    // rethrows the first error.
    const std::wstring path = std::exchange(page_, Page{}).path;
    try {
        tiff_.close();
    } catch (...) {
        // The file goes anyway.
    }
    if (!path.empty())
        delete_file(path);
}
