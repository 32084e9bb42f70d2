#pragma once
// The installer's message boxes on the screen: OK only, no icon.
//
// User-interface thread only.

#include "InstallerServices.h"

namespace mendrel {

class WindowMessageBoxes final : public MessageBoxes {
public:
    void show(const std::string& text, const std::string& caption) override;
};

} // namespace mendrel
