#include "Win/views/CommandRights.h"

#include "core/CRoles.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<CommandRight, 28> command_rights = {{
    {32777, 0},  // Print File
    {33850, 0},  // Import Job Archive
    {33855, 0},  // Download CID Font
    {33809, 1},  // Color Target Adjustment
    {33836, 2},  // Grayscale Target Adjustment
    {32780, 3},  // Separation Management
    {33849, 4},  // Named Job Sets
    {32781, 5},  // Preferences
    {1, 6},      // Print Summary Info
    {33814, 7},  // Clear Job Log
    {33818, 8},  // Clear System Log
    {33835, 9},  // Export Job Log
    {33848, 10}, // Export System Log
    {57665, 11}, // Exit
    {32784, 12}, // Print Next
    {32787, 13}, // Delete
    {32788, 14}, // Hold
    {32789, 15}, // Edit Parameters
    {32791, 16}, // Resume Spooling
    {33817, 17}, // Resume RIP'ing
    {32790, 18}, // Resume Printing
    {59393, 19}, // Status Bar
    {32772, 20}, // RIP Status
    {32771, 21}, // Printer Status
    {32786, 22}, // Job Log
    {33813, 23}, // System Log
    {57664, 30}, // About
    {33819, 31}, // Read the User's Guide
}};

} // namespace

std::optional<int32_t> command_right(uint32_t command) {
    const auto found =
        std::find_if(command_rights.begin(), command_rights.end(),
                     [command](const CommandRight& entry) { return entry.command == command; });
    if (found == command_rights.end())
        return std::nullopt;
    return found->right;
}

bool command_allowed(uint32_t command, int32_t role) {
    const std::optional<int32_t> right = command_right(command);
    return !right || has_permission(*right, role);
}
