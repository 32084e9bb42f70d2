#pragma once
// One running server per user: an exclusive hold on a lock file beside the
// user's registry store, and a local socket by which a second start asks the
// first to bring its main window to the front. The hold goes with the
// process, so a crashed server never blocks the next start.
//
// User-interface thread only (the first instance answers from its event
// loop).

#include "platform/FileHold.h"

#include <QObject>

#include <functional>
#include <string>

class QLocalServer;

namespace ui {

class SingleInstance final : public QObject {
public:
    enum class Outcome {
        first,         // this process is the server; it answers later starts
        window_raised, // another server runs and brought its window to the front
        no_window,     // another server runs but shows no main window yet
    };

    // name: the lock's name, e.g. "TheHalvionApp".
    explicit SingleInstance(std::wstring name);
    ~SingleInstance() override;

    // raise_window is called in the first instance for each later start and
    // answers whether it found the main window to bring forward.
    Outcome claim(std::function<bool()> raise_window);

    // The lock file, beside the registry store.
    const std::wstring& lock_path() const { return lock_path_; }
    // The lock file of a name (platform::instance_lock_path), where a program
    // that waits for the server to go (the relauncher) looks.
    static std::wstring lock_path_for(const std::wstring& name);

private:
    Outcome ask_first_instance() const;
    void listen();
    std::string socket_name() const;

    std::wstring lock_path_;
    platform::FileHold hold_;
    QLocalServer* server_ = nullptr; // child
    std::function<bool()> raise_window_;
};

} // namespace ui
