#pragma once
// The host's private PostScript commands: "Tz_Startup" (the start-up file),
// "Tz_JobMemory" (the bytes one job may take, when the shop's settings say,
// JobMemorySetting.h), "Tz_MissingFont <name>" and "TzDefineRGBSpace <key>
// <display name>". The RGB spaces the interpreter defines are offered as RGB
// source choices.
//
// The interpreter calls Execute on the processor's stage thread or, during
// its start-up, on the user-interface thread; the job option model reads the
// RGB spaces on the user-interface thread. The list is locked, and a key
// already defined is not added again, so that jobs cannot grow it without end.

#include "core/contract/IHvPSCommand.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class StdPSCommand : public IHvPSCommand {
public:
    explicit StdPSCommand(std::string startup_text);
    virtual ~StdPSCommand();

    void* find_interface(const char* const& name);

    bool Execute(const char* command, char** result, int32_t) override;
    void FreeResult(char* result) override;
    // No substitute.
    std::string MissingFont(const std::string& font_name) override;

    const std::string& get_startup_text() const { return startup_text_; }
    void set_startup_text(std::string text) { startup_text_ = std::move(text); }

    // Appends the display names of the RGB spaces, in definition order.
    void get_rgb_space_names(std::vector<std::string>& names) const;
    // The key of the first space with exactly that display name; empty when none.
    std::string find_rgb_space(const std::string& display_name) const;

private:
    bool define_rgb_space(const std::string& rest);

    std::string startup_text_;
    mutable std::mutex rgb_spaces_lock_;
    std::vector<std::pair<std::string, std::string>> rgb_spaces_; // key, display name
};
