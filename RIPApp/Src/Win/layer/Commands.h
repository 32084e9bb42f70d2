#pragma once
// Commands by number, as the menus, the keys and the buttons of the windows
// raise them, and their update handlers, which decide before a menu shows
// whether an item is enabled, checked and what it reads.
//
// A window routes each command through its targets in order (the active
// view, the document, the frame, the application): the first target that
// has the command runs it. Updating asks the same targets in the same order;
// the first one with an update handler for the command decides, and a
// command nobody updates is enabled exactly when some target has it.
//
// User-interface thread only; the router does not own its targets.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// What an update handler sets for one command; what it leaves alone stays as
// the item is.
class CommandUi {
public:
    explicit CommandUi(uint32_t id) : id_(id) {}

    uint32_t id() const { return id_; }
    void enable(bool on = true) { enabled_ = on; }
    void set_check(bool on) { checked_ = on; }
    void set_text(std::wstring text) { text_ = std::move(text); }

    bool enabled() const { return enabled_; }
    const std::optional<bool>& checked() const { return checked_; }
    const std::optional<std::wstring>& text() const { return text_; }

private:
    uint32_t id_;
    bool enabled_ = true;
    std::optional<bool> checked_;
    std::optional<std::wstring> text_;
};

class ICommandTarget {
public:
    virtual bool has_command(uint32_t id) const = 0;
    // Only called for an id has_command answers true for.
    virtual void on_command(uint32_t id) = 0;
    // False when the target has no update handler for the command.
    virtual bool on_update_command(CommandUi& /*ui*/) { return false; }

protected:
    ~ICommandTarget() = default;
};

class CommandRouter {
public:
    // Targets are asked in the order they were added.
    void add_target(ICommandTarget* target);
    void remove_target(ICommandTarget* target);

    // False when no target has the command.
    bool run(uint32_t id);
    void update(CommandUi& ui) const;

private:
    std::vector<ICommandTarget*> targets_;
};

} // namespace ui
