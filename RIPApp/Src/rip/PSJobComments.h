#pragma once
// PSJobComments: what the PostScript processor learns from one job's DSC
// comments while it feeds the job to the interpreter: which application made
// the job (the creator kind), where the pages of a pre-separated job begin
// and which plate each carries, and which "BeginFeature:" sections are
// withheld from the interpreter so that the page device the host built stays
// in force.
//
// Plate names and page markers go to the separation queues the processor
// gives (the output's, then the control-scale and proof-mark setups'), in
// that order. A plate named after the interpreter has begun its first page,
// with none named before, can no longer be matched to its page: it is
// dropped, with one warning for the job.
//
// One thread: the processor's stage thread, while the scanner runs.

#include "rip/marks/SeparationsQueue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class PSJobComments {
public:
    // Which application produced the job.
    enum CreatorKind : int32_t {
        creator_unknown = 0,
        creator_quark = 1,
        creator_pagemaker = 2,
        creator_indesign = 3,
        creator_indesign_page_numbers = 4,
        creator_artpro = 5,
        creator_pdf = 6,
        creator_dcs2_reader = 7,
    };

    // The values of a new job; forgets the queues and the warning.
    void reset();
    // Not owned; they outlive the scan.
    void set_queues(std::vector<ISeparationsQueue*> queues) { queues_ = std::move(queues); }
    // Called once when plates come too late to be queued.
    void set_late_plate_warning(std::function<void()> warn) { warn_late_plates_ = std::move(warn); }
    // The interpreter has begun its first page.
    void set_output_begun() { output_begun_ = true; }

    // One "%%" comment: keyword with its colon, value trimmed.
    void on_comment(const std::string& keyword, const std::string& value);
    // The lines of the current feature section are not for the interpreter.
    bool is_skipping_feature() const { return skipping_feature_; }
    int32_t get_creator_kind() const { return creator_kind_; }

    // A new page before the first plate and whenever a process plate repeats.
    void track_plate(const std::string& plate);
    // Queues a page marker and forgets the plates of the page.
    void begin_plate_set();
    // A plate name or the page marker into every queue.
    void queue_separation(const std::string& entry);

private:
    void take_creator(const std::string& value);
    // The leading page number of a "Page:" style comment's value; a marker
    // when it changed.
    void take_page_number(std::string_view value);

    int32_t current_page_ = -1;
    std::string current_label_;
    int32_t creator_kind_ = creator_unknown;
    bool plate_set_started_ = false;
    bool cyan_seen_ = false;
    bool magenta_seen_ = false;
    bool yellow_seen_ = false;
    bool black_seen_ = false;
    bool plate_comment_pending_ = false;
    int32_t nesting_ = 0;
    bool output_begun_ = false;
    bool plates_queued_ = false;
    bool plate_warning_given_ = false;
    bool skipping_feature_ = false;
    std::vector<ISeparationsQueue*> queues_;
    std::function<void()> warn_late_plates_;
};
