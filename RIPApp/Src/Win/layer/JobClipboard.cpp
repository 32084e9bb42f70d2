/*
 * Makes and recognises job drags by MIME type alone; both sides take the type from job_mime_type,
 * and offers_job does not read the bytes.
 */
#include "Win/layer/JobClipboard.h"

#include <QMimeData>
#include <QString>

namespace ui {

QString job_mime_type() {
    return QStringLiteral("application/x-") + QString::fromLatin1(job_clipboard_format);
}

QMimeData* make_job_drag_data() {
    auto* data = new QMimeData;
    data->setData(job_mime_type(), QByteArray(4, '\0'));
    return data;
}

bool offers_job(const QMimeData* data) {
    return data != nullptr && data->hasFormat(job_mime_type());
}

} // namespace ui
