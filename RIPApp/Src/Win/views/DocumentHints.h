#pragma once
// The hints of the queue document (CHalvion6Doc): the number that tells its
// views and the modeless windows what changed.

namespace doc_hint {

inline constexpr int selection = 1;    // the selected job changed
inline constexpr int rows_rebuilt = 2; // every row was made again
inline constexpr int row_changed = 3;  // the row of the changed job id
inline constexpr int ripping_or_printing = 5;
inline constexpr int spooling = 6;
inline constexpr int attended = 7;
inline constexpr int tickle_answered = 8; // the engine answered a tickle
inline constexpr int job_stats = 9;       // new job statistics
inline constexpr int printers_changed = 13;
inline constexpr int log_lines_added = 15; // to that log's window alone
inline constexpr int log_cleared = 16;     // to that log's window alone
inline constexpr int core_started = 17;

} // namespace doc_hint
