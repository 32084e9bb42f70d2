#pragma once
// The language choice at start-up as boxes of the window program.
//
// User-interface thread only.

#include "core/LanguageSelector.h"

class WindowLanguageUi final : public LanguageUi {
public:
    void show_message(const std::wstring& text) override;
    bool choose_language(const std::vector<std::wstring>& names, int32_t& index) override;
};
