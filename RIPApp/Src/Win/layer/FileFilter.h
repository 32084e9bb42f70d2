#pragma once
// A file dialog's filter as the server's texts give it, "name|pattern|"
// pairs ending in "|" ("Job Archive (*.hva)|*.hva|All Files (*.*)|*.*||"),
// in the toolkit's form: the names, each carrying its patterns, joined by
// ";;". A name without its pattern is dropped.

#include <QString>

#include <string>

QString file_dialog_filter(const std::wstring& pairs);
