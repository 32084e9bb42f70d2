#pragma once
// Which right of the user roles each menu command of the server needs: the
// application enables a command when the current role has its right. Where
// the queue view has its own update handler for a command, the view decides
// instead (it checks the same right).

#include <cstdint>
#include <optional>

struct CommandRight {
    uint32_t command;
    int32_t right;
};

// The right of command, or nothing for a command the roles do not govern.
std::optional<int32_t> command_right(uint32_t command);
// Whether the role may run command; commands without a right always may.
bool command_allowed(uint32_t command, int32_t role);
