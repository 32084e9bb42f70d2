#pragma once
// CMaskedNumEdit: an edit that takes only numbers as the user types them. A
// typed character is dropped when it is one of the refused characters
// (catalogue text 458); a sign only goes at the start and only when no other
// sign stays; a decimal separator (the first character of catalogue text
// 457) only when no other one stays. Characters inside the selection being
// typed over do not count, as they are about to go. Other keys (moving,
// deleting, pasting) keep their usual meaning.
//
// The two catalogue values are read by the first edit made and kept for the
// run. User-interface thread only.

#include <QLineEdit>

#include <string>

// Whether c may be typed into text with the selection start..end (end past
// its last character; start == end for the caret alone).
bool masked_num_accepts(wchar_t c, const std::wstring& text, int start, int end,
                        wchar_t decimal_separator, const std::wstring& refused);

class CMaskedNumEdit : public QLineEdit {
public:
    explicit CMaskedNumEdit(QWidget* parent = nullptr);

    static wchar_t decimal_separator();
    static const std::wstring& refused_characters();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
