/*
 * Keeps the name of each name and pattern pair, so "A (*.a)|*.a|B (*.b)|*.b||" becomes "A (*.a);;B
 * (*.b)".
 */
#include "Win/layer/FileFilter.h"

#include <QStringList>

QString file_dialog_filter(const std::wstring& pairs) {
    const QStringList parts =
        QString::fromStdWString(pairs).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names.join(QStringLiteral(";;"));
}
