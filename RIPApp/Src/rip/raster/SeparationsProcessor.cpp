/*
 * Folds spot planes into the CMYK row of each line. For a page, begin_page resolves the spot names
 * to tint tables and passes the page on, overprint_lines then applies those tables to as many
 * lines as the page has, and the page's end follows. spots_ and spot_count_ carry the result of
 * the lookup to the line loop, and init must have loaded the separation profile first.
 */
#include "SeparationsProcessor.h"

#include "rip/raster/RasterRows.h"
#include "rip/raster/SeparationProfile.h"

#include "foundation/ImageMessages.h"

#include <algorithm>

namespace {

constexpr int32_t first_spot_plane = 4;

} // namespace

SeparationsProcessor::SeparationsProcessor() = default;
SeparationsProcessor::~SeparationsProcessor() = default;

void SeparationsProcessor::init(int32_t job_id, const std::wstring& separation_profile,
                                const std::wstring& media_name, bool expects_black_1,
                                bool expects_black_2) {
    job_id_ = job_id;
    media_kind_ = media_kind(media_name);
    expects_black_ = {expects_black_1, expects_black_2};
    spot_count_ = 0;
    for (SpotColour& spot : spots_)
        spot = {};
    separation_profile_ = read_separation_profile(separation_profile);
}

// wait_for gives messages of other kinds to handle_message, so a stop is handled at whichever of
// these waits it arrives.
void SeparationsProcessor::process() {
    begin_job();
    for (;;) {
        begin_page(wait_for<PageBeginMessage>());
        overprint_lines();
        handle_message(wait_for<PageEndMessage>().release());
    }
}

void SeparationsProcessor::begin_page(std::unique_ptr<PageBeginMessage> page) {
    warn_without_black(*page);
    const std::vector<std::wstring>& names = page->spot_names();
    // Must precede the lookups: spots_ has room for most_spot_plates entries and the loop below
    // indexes it by name position.
    check_spot_count(static_cast<int32_t>(names.size()));
    spot_count_ = static_cast<int32_t>(names.size());
    // Borrows the stage's profile and lives only for this page's lookups; the tables they fill
    // stay in spots_.
    SepsTransform transform(separation_profile_.get());
    SpotLookup lookup(media_kind_, &transform);
    for (size_t i = 0; i < names.size(); ++i)
        lookup.find(names[i], spots_[i]);
    // Thrown only after the whole list was tried, so one error names all the missing spots, and
    // before the page is changed or passed on.
    lookup.throw_if_missing();

    page->spot_names().clear();
    page->set_colour_space(page_colour_cmyk);
    handle_message(page.release());
}

// Process and spot names are both searched, since a Black plate in either list is enough to
// suppress the warning.
void SeparationsProcessor::warn_without_black(PageBeginMessage& page) {
    if (!expects_black_[0] && !expects_black_[1])
        return;
    for (const std::vector<std::wstring>* names : {&page.process_names(), &page.spot_names()})
        if (std::any_of(names->begin(), names->end(), is_black_plate))
            return;
    warn_no_black_plate(destination_.get(), job_id_);
}

void SeparationsProcessor::overprint_lines() {
    const int32_t width = std::max(page_size_.pixels_per_line, 0);
    const int32_t height = std::max(page_size_.lines, 0);
    progress_total_ = height;
    // A page with no lines skips the loop and goes straight to waiting for its end.
    for (int32_t done = 0; done < height;) {
        std::unique_ptr<ImageLineMessage> line = wait_for<ImageLineMessage>();
        ImageData::Buffer cmyk = take_row(*line, RowForm::cmyk, width);
        // Spots go on in the order of their names, each over the result of the one before. With a
        // sample of 128 and a table value of 128, overprint gives (65025 - 127 * 127) / 255 = 191.
        for (int32_t i = 0; i < spot_count_; ++i) {
            // Reads the line's own pixel count, so the line may be replaced only after its planes
            // have been taken.
            const ImageData::Buffer plane = take_plane(*line, first_spot_plane + i, width);
            const SpotColour& spot = spots_[size_t(i)];
            for (int32_t x = 0; x < width; ++x)
                if (const uint8_t t = plane[size_t(x)]; t != 0)
                    overprint_pixel(cmyk.get() + 4 * size_t(x), spot, t);
        }
        // Planes beyond the page's spots are not the page's: the line leaves
        // as CMYK only.
        for (int32_t i = first_spot_plane + spot_count_; i < ImageData::plane_count; ++i)
            line->get_separation(i);
        // A line of another width than its page leaves as one of the page's.
        if (line->get_pixel_count() != width)
            line = std::make_unique<ImageLineMessage>(width);
        put_row(*line, RowForm::cmyk, std::move(cmyk));
        forward(line.release());
        progress_done_ = ++done;
    }
}
