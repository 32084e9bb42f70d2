#pragma once
// The clipboard format of a job dragged from one of the program's lists to
// another, "Varonyx.JobID", carried as a MIME type of the program's own. Its
// four bytes hold nothing: what matters is that the format is there.

class QMimeData;
class QString;

namespace ui {

inline constexpr const char* job_clipboard_format = "Varonyx.JobID";

QString job_mime_type();
// New data offering the format, for a drag to own.
QMimeData* make_job_drag_data();
bool offers_job(const QMimeData* data);

} // namespace ui
