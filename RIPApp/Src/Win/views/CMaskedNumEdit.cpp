/*
 * Filters typed characters before the edit takes them: the key handler works out which part of the
 * text is about to be replaced, a free function judges the character against what would stay, and
 * a refused key is swallowed. The separator and the refused set sit in one function-local static
 * that the edits share, so a catalogue change after the first read has no effect.
 */
#include "Win/views/CMaskedNumEdit.h"

#include "foundation/TextCatalogue.h"

#include <QKeyEvent>

namespace {

constexpr uint32_t text_decimal_separator = 457;
constexpr uint32_t text_refused_characters = 458;

struct NumberCharacters {
    wchar_t separator = L'.';
    std::wstring refused;
};

const NumberCharacters& number_characters() {
    static const NumberCharacters characters = [] {
        NumberCharacters read;
        const std::wstring separator = get_text(text_decimal_separator);
        // An empty catalogue text keeps the full stop; front() needs at least one character.
        if (!separator.empty())
            read.separator = separator.front();
        read.refused = get_text(text_refused_characters);
        return read;
    }();
    return characters;
}

bool is_sign(wchar_t c) {
    return c == L'+' || c == L'-';
}

} // namespace

bool masked_num_accepts(wchar_t c, const std::wstring& text, int start, int end,
                        wchar_t decimal_separator, const std::wstring& refused) {
    if (refused.find(c) != std::wstring::npos)
        return false;
    bool sign_outside = false;
    bool separator_outside = false;
    for (int i = 0; i < int(text.size()); ++i) {
        // With "-12.5" and 0..2 selected, "2.5" stays: a new sign is accepted at 0, a second
        // separator is refused.
        if (i >= start && i < end)
            continue;
        sign_outside = sign_outside || is_sign(text[size_t(i)]);
        separator_outside = separator_outside || text[size_t(i)] == decimal_separator;
    }
    if (is_sign(c))
        return !sign_outside && start == 0;
    if (c == decimal_separator)
        return !separator_outside;
    // Letters pass here too; only the refused set keeps them out.
    return true;
}

CMaskedNumEdit::CMaskedNumEdit(QWidget* parent) : QLineEdit(parent) {
    number_characters();
}

wchar_t CMaskedNumEdit::decimal_separator() {
    return number_characters().separator;
}

const std::wstring& CMaskedNumEdit::refused_characters() {
    return number_characters().refused;
}

void CMaskedNumEdit::keyPressEvent(QKeyEvent* event) {
    const std::wstring typed = event->text().toStdWString();
    // Backspace and Enter carry a code below the space, and Control combinations are shortcuts;
    // both go straight to the base class.
    const bool is_character = typed.size() == 1 && typed.front() >= L' ' &&
                              !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (is_character) {
        int start = cursorPosition();
        int end = start;
        if (hasSelectedText()) {
            start = selectionStart();
            end = selectionEnd();
        }
        if (!masked_num_accepts(typed.front(), text().toStdWString(), start, end,
                                decimal_separator(), refused_characters())) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
