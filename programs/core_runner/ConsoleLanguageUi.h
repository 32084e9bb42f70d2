#pragma once
// The language selection's messages and choice on the terminal.

#include "core/LanguageSelector.h"

class ConsoleLanguageUi : public LanguageUi {
public:
    void show_message(const std::wstring& text) override;
    // Lists the names with numbers and reads one from standard input; an end
    // of input or anything but a listed number cancels.
    bool choose_language(const std::vector<std::wstring>& names, int32_t& index) override;
};
