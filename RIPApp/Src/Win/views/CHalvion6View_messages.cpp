// The queue view's end of the server's messages: one table per message
// family (the lists', the logs', the Scheduler's, the boxes asked for by
// other threads), each row a message class and what the view does with it.
// A message matches at most one row; one that matches none is dropped.

#include "Win/views/CHalvion6View.h"

#include "Win/views/CHalvion6Doc.h"
#include "Win/views/DocumentHints.h"
#include "Win/views/PluginMessages.h"
#include "core/DisplayMessageMessage.h"
#include "foundation/ListMessages.h"
#include "foundation/LogMessages.h"
#include "foundation/SchedulerMessages.h"
#include "jobinput/InputList.h"
#include "jobs/Job.h"
#include "printers/PrinterList.h"

#include <algorithm>
#include <iterator>
#include <span>

class InputMethod;
class Printer;

namespace {

using Owned = std::unique_ptr<Message>;

// The pointer form of the cast gives null on a mismatch instead of throwing. It also accepts
// classes derived from M, so a row for a base class would have to stand after the rows for its
// derived ones.
template <class M>
bool is(const Message& message) {
    return dynamic_cast<const M*>(&message) != nullptr;
}

// Any of a list's four messages.
template <class T>
bool is_list_message(const Message& message) {
    using List = ListManager<T>;
    static constexpr bool (*kinds[])(const Message&) = {
        is<typename List::AddItemMessage>, is<typename List::RemoveItemMessage>,
        is<typename List::ChangeItemMessage>, is<typename List::ReorderListMessage>};
    return std::any_of(std::begin(kinds), std::end(kinds),
                       [&message](auto kind) { return kind(message); });
}

// The cast is unchecked: use it only in a row whose matches has already found an M, and before the
// message is released or reset.
template <class M>
M& as(const Owned& message) {
    return static_cast<M&>(*message);
}

} // namespace

// Both members are plain function pointers, so the rows' lambdas capture nothing. View and message
// come as arguments, which lets the static tables serve every view.
struct CHalvion6View::MessageRow {
    bool (*matches)(const Message& message);
    // May take the message over.
    void (*handle)(CHalvion6View& view, Owned& message);
};

// Owns the message: it is destroyed on return unless a handler has taken it. A null message is
// ignored. The families are tried in order and the first matching row ends the search.
void CHalvion6View::OnWinMessageQueue(Owned message) {
    if (!message)
        return;
    using JobList = ListManager<Job>;
    static const MessageRow lists[] = {
        {is_list_message<InputMethod>,
         [](CHalvion6View& v, Owned&) { v.run_guarded([&v] { v.FixInputMenu(); }); }},
        {is_list_message<Printer>,
         [](CHalvion6View& v, Owned&) {
             // The menu is refilled before the other views hear that the printers changed.
             v.run_guarded([&v] { v.FixPrinterMenu(); });
             v.document_.update_all_views(nullptr, doc_hint::printers_changed);
         }},
        {is<JobList::AddItemMessage>,
         [](CHalvion6View& v, Owned& m) {
             v.document_.OnJobAdded(as<JobList::AddItemMessage>(m));
         }},
        {is<JobList::RemoveItemMessage>,
         [](CHalvion6View& v, Owned& m) {
             v.document_.OnJobRemoved(as<JobList::RemoveItemMessage>(m));
         }},
        {is<JobList::ChangeItemMessage>,
         [](CHalvion6View& v, Owned& m) {
             v.document_.OnJobChanged(as<JobList::ChangeItemMessage>(m));
         }},
        {is<JobList::ReorderListMessage>,
         [](CHalvion6View& v, Owned& m) {
             v.document_.OnJobsReordered(as<JobList::ReorderListMessage>(m));
         }},
    };
    static const MessageRow logs[] = {
        {is<LogFile::AddMessage>,
         [](CHalvion6View& v, Owned& m) {
             // Only the log's kind is passed on, not the message itself, which ends with this
             // call.
             v.document_.OnLogLineAdded(as<LogFile::AddMessage>(m).get_kind());
         }},
        {is<LogFile::ClearMessage>,
         [](CHalvion6View& v, Owned& m) {
             v.document_.OnLogCleared(as<LogFile::ClearMessage>(m).get_kind());
         }},
    };
    static const MessageRow scheduler[] = {
        {is<TickleMessage>,
         [](CHalvion6View& v, Owned&) {
             v.document_.update_all_views(nullptr, doc_hint::tickle_answered);
             // May stay here while the low-disk box is open. The timer is set afterwards, so the
             // wait for the next tickle starts only when the check is over.
             v.CheckDiskSpace(low_disk_threshold_mb, true);
             v.timers_.set_timer(tickle_timer, next_tickle_ms);
         }},
        {is<PSFatalMessage>,
         [](CHalvion6View& v, Owned& m) {
             // Freed first because the reaction may wait a long time behind its box and needs
             // nothing from the message.
             m.reset();
             v.OnFatalPostScriptError();
         }},
        {is<SchedulerJobStatsMessage>,
         [](CHalvion6View& v, Owned& m) {
             // Ownership passes to the document: release empties the queue's pointer, and the new
             // pointer takes over at once. The static cast holds because the row has matched the
             // class.
             v.document_.SetJobStats(std::unique_ptr<SchedulerJobStatsMessage>(
                 static_cast<SchedulerJobStatsMessage*>(m.release())));
             v.timers_.set_timer(job_stats_timer, next_job_stats_ms);
         }},
    };
    static const MessageRow boxes[] = {
        {is<DisplayMessageMessage>,
         [](CHalvion6View& v, Owned& m) { show_plugin_message(&v, as<DisplayMessageMessage>(m)); }},
    };
    for (const auto& family :
         {std::span<const MessageRow>(lists), std::span<const MessageRow>(logs),
          std::span<const MessageRow>(scheduler), std::span<const MessageRow>(boxes)})
        for (const MessageRow& row : family)
            if (row.matches(*message)) {
                // The handler may leave the message empty, as the fatal error and job statistics
                // rows do, so no further row may be tested against it.
                row.handle(*this, message);
                return;
            }
}
