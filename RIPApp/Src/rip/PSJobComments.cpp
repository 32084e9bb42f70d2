/*
 * Turns a job's DSC comments into page markers and plate names for the separation queues, and into
 * a flag for feature sections to withhold. on_comment updates the nesting depth first, then tries
 * the keywords in turn. The creator kind learned so far decides which comments count as pages or
 * plates, so they must arrive in file order. Markers and plates alike go through queue_separation,
 * which drops late plates.
 */
#include "rip/PSJobComments.h"

#include "platform/NumberText.h"
#include "rip/PSString.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>

namespace {

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Creator texts in the order they are looked for: "InDesign:" before
// "InDesign", which it contains.
constexpr std::pair<const char*, int32_t> creators[] = {
    {"QuarkXPress", PSJobComments::creator_quark},
    {"PageMaker", PSJobComments::creator_pagemaker},
    {"InDesign:", PSJobComments::creator_indesign_page_numbers},
    {"InDesign", PSJobComments::creator_indesign},
    {"ArtPro", PSJobComments::creator_artpro},
    {"ArtPrinter", PSJobComments::creator_artpro},
    {"Qrx_DCS2_Reader", PSJobComments::creator_dcs2_reader},
};

// Feature sections whose code would undo the host's page device.
bool withheld_feature(const std::string& value) {
    // "*PageSize Letter" is withheld and "*PageSize Custom" passes; the exception covers only this
    // first test, not the other features.
    return (contains(value, "*PageSize") && !contains(value, "Custom")) ||
           contains(value, "*PageRegion") || contains(value, "*MediaType") ||
           contains(value, "*InputSlot") || contains(value, "*OQDeviceName") ||
           contains(value, "*TzDeviceName");
}

} // namespace

void PSJobComments::reset() {
    *this = PSJobComments();
}

void PSJobComments::on_comment(const std::string& keyword, const std::string& value) {
    if (keyword == "BeginDocument:" || keyword == "BeginResource:")
        ++nesting_;
    else if (keyword == "EndDocument" || keyword == "EndResource")
        --nesting_;
    if (keyword == "EOF")
        return;
    if (keyword == "Creator:") {
        take_creator(value);
        return;
    }
    if (keyword == "BeginResource:") {
        // The depth already includes this resource, so 1 means it lies in no other. A creator kind
        // found earlier is overwritten.
        if (value == "procset pdf" && nesting_ == 1)
            creator_kind_ = creator_pdf;
        return;
    }
    if (keyword == (creator_kind_ == creator_dcs2_reader ? "QrxPlateColor:" : "PlateColor:")) {
        const std::string plate = unescape_ps_string(value);
        if (creator_kind_ == creator_unknown || creator_kind_ == creator_pdf)
            track_plate(plate);
        // For ArtPro the comment's own value is not queued; it only announces that the next
        // outermost document's name is the plate.
        if (creator_kind_ == creator_artpro)
            plate_comment_pending_ = true;
        else
            queue_separation(plate);
        return;
    }
    if (creator_kind_ == creator_artpro && plate_comment_pending_ && keyword == "BeginDocument:" &&
        nesting_ == 1) {
        track_plate(value);
        queue_separation(value);
        plate_comment_pending_ = false;
        return;
    }
    // Page and feature comments inside an embedded document or resource describe that part, and
    // would otherwise start false pages of the job.
    if (nesting_ != 0)
        return;
    if (keyword == "Page:") {
        if (creator_kind_ == creator_pagemaker || creator_kind_ == creator_indesign_page_numbers) {
            take_page_number(value);
        } else if (creator_kind_ == creator_indesign && contains(value, ":")) {
            char label[256];
            int number = 0;
            int second = 0;
            // "Sec1:3 7" gives label "Sec1", number 3 and second 7, and queues a marker; the same
            // value again queues nothing. All three parts must be read, though the last is not
            // used.
            if (std::sscanf(value.c_str(), "%255[^:]:%d %d", label, &number, &second) == 3 &&
                (label != current_label_ || number != current_page_)) {
                current_label_ = label;
                current_page_ = number;
                queue_separation(std::string(separations_page_marker));
            }
        }
        return;
    }
    if (keyword == "QRKPageBegin:") {
        // Overrides any kind found before, unlike the other QRK comments, which only fill in an
        // unknown one.
        creator_kind_ = creator_quark;
        take_page_number(value);
        return;
    }
    if (keyword.rfind("QRK", 0) == 0) {
        if (creator_kind_ == creator_unknown)
            creator_kind_ = creator_quark;
        return;
    }
    if (keyword == "BeginFeature:")
        skipping_feature_ = withheld_feature(value);
    else if (keyword == "EndFeature")
        skipping_feature_ = false;
}

void PSJobComments::take_creator(const std::string& value) {
    if (creator_kind_ != creator_unknown)
        return;
    for (const auto& [text, kind] : creators)
        if (contains(value, text)) {
            creator_kind_ = kind;
            return;
        }
}

void PSJobComments::take_page_number(std::string_view value) {
    // The leading number of the comment; a comment without one, or with one
    // too big to be a page's, leaves the page as it was.
    const std::optional<int32_t> page = platform::take_number<int32_t>(value);
    // With values 1, 1, 1, 2 only the first 1 and the 2 queue a marker, so a page number repeated
    // for each plate counts once.
    if (!page || *page == current_page_)
        return;
    const int32_t number = *page;
    current_page_ = number;
    queue_separation(std::string(separations_page_marker));
}

// For cyan, magenta, yellow, black, cyan a marker is queued before the first and the last. A name
// outside these four starts a page only when it is the first one tracked.
void PSJobComments::track_plate(const std::string& plate) {
    if (!plate_set_started_) {
        begin_plate_set();
        plate_set_started_ = true;
    }
    bool* const flags[] = {&cyan_seen_, &magenta_seen_, &yellow_seen_, &black_seen_};
    const char* const names[] = {"cyan", "magenta", "yellow", "black"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (strcasecmp(plate.c_str(), names[i]) == 0) {
            // Clearing comes before setting, so the repeated plate counts as seen on the new page.
            if (*flags[i])
                begin_plate_set();
            *flags[i] = true;
            return;
        }
}

void PSJobComments::begin_plate_set() {
    queue_separation(std::string(separations_page_marker));
    cyan_seen_ = magenta_seen_ = yellow_seen_ = black_seen_ = false;
}

void PSJobComments::queue_separation(const std::string& entry) {
    const bool is_plate = entry != separations_page_marker;
    // Markers pass this test, and so do later plates once one was queued in time.
    if (is_plate && output_begun_ && !plates_queued_) {
        if (!plate_warning_given_) {
            plate_warning_given_ = true;
            if (warn_late_plates_)
                warn_late_plates_();
        }
        return;
    }
    if (is_plate)
        plates_queued_ = true;
    for (ISeparationsQueue* queue : queues_)
        queue->Push(entry);
}
