/*
 * Answers text commands from the interpreter. Execute compares the command with the known names,
 * and hands back any answer as a newly allocated string that the caller returns through
 * FreeResult. RGB space definitions give no answer text; they are stored under a lock, where the
 * two lookup methods read them. The start-up text is outside that lock, so it must not be replaced
 * while another thread may use it.
 */
#include "rip/StdPSCommand.h"

#include "foundation/HvObject.h"
#include "rip/JobMemorySetting.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view startup_command = "Tz_Startup";
constexpr std::string_view job_memory_command = "Tz_JobMemory";
constexpr std::string_view missing_font_command = "Tz_MissingFont ";
constexpr std::string_view define_rgb_space_command = "TzDefineRGBSpace ";

char* new_result(const std::string& text) {
    // The extra byte holds the terminating zero. The array form of new must match the delete[] in
    // FreeResult.
    char* result = new char[text.size() + 1];
    std::memcpy(result, text.c_str(), text.size() + 1);
    return result;
}

} // namespace

StdPSCommand::StdPSCommand(std::string startup_text) : startup_text_(std::move(startup_text)) {}

StdPSCommand::~StdPSCommand() = default;

void* StdPSCommand::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSCommand::interface_name))
        return static_cast<IHvPSCommand*>(this);
    return nullptr;
}

bool StdPSCommand::Execute(const char* command, char** result, int32_t) {
    // Clearing the result first means that each failure below leaves the caller with null and
    // nothing to free.
    if (result != nullptr)
        *result = nullptr;
    if (command == nullptr)
        return false;
    const std::string_view text(command);
    if (text == startup_command) {
        if (result != nullptr)
            *result = new_result(startup_text_);
        return true;
    }
    if (text == job_memory_command) {
        const std::optional<uint64_t> bytes = read_job_memory_setting();
        // Without a setting the command fails, so the interpreter gets no number at all instead of
        // a 0.
        if (!bytes)
            return false;
        if (result != nullptr)
            *result = new_result(std::to_string(*bytes));
        return true;
    }
    // The prefix ends with a blank, so the command without an argument does not match. The two
    // commands above must match exactly.
    if (text.starts_with(missing_font_command)) {
        const std::string substitute =
            MissingFont(std::string(text.substr(missing_font_command.size())));
        // MissingFont is virtual and finds nothing here, so this command fails unless a derived
        // class supplies a substitute.
        if (substitute.empty())
            return false;
        if (result != nullptr)
            *result = new_result(substitute);
        return true;
    }
    if (text.starts_with(define_rgb_space_command))
        return define_rgb_space(std::string(text.substr(define_rgb_space_command.size())));
    return false;
}

void StdPSCommand::FreeResult(char* result) {
    delete[] result;
}

std::string StdPSCommand::MissingFont(const std::string&) {
    return {};
}

bool StdPSCommand::define_rgb_space(const std::string& rest) {
    // The key ends at the first blank and the rest is the display name, blanks included: "K1 My
    // Space" gives K1 and "My Space". Text without a blank, or starting with one, is refused.
    const size_t blank = rest.find(' ');
    if (blank == std::string::npos || blank == 0)
        return false;
    std::string key = rest.substr(0, blank);
    std::lock_guard guard(rgb_spaces_lock_);
    const bool known = std::any_of(rgb_spaces_.begin(), rgb_spaces_.end(),
                                   [&](const auto& space) { return space.first == key; });
    // Defining a known key again succeeds but keeps the first display name. Search and insertion
    // share one lock, so two threads cannot both add the key.
    if (!known)
        rgb_spaces_.emplace_back(std::move(key), rest.substr(blank + 1));
    return true;
}

void StdPSCommand::get_rgb_space_names(std::vector<std::string>& names) const {
    std::lock_guard guard(rgb_spaces_lock_);
    for (const auto& space : rgb_spaces_)
        names.push_back(space.second);
}

std::string StdPSCommand::find_rgb_space(const std::string& display_name) const {
    std::lock_guard guard(rgb_spaces_lock_);
    const auto found = std::find_if(rgb_spaces_.begin(), rgb_spaces_.end(), [&](const auto& space) {
        return space.second == display_name;
    });
    return found == rgb_spaces_.end() ? std::string() : found->first;
}
