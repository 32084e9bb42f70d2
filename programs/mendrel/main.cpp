// Mendrel, the patch installer: run from the folder that holds the fix, it
// finds the installed server through the registry, checks it, and on the
// user's request moves the fix's files over it. It ends with status 1 when
// its checks refuse the install.

#include "CMendrelApp.h"
#include "SystemServices.h"
#include "WindowMessageBoxes.h"

#include "platform/RegistryStore.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    // No display name: the window system would add it to every title. The
    // boxes carry their captions themselves.
    QApplication application(argc, argv);

    // A store that cannot be opened leaves the server not found.
    std::shared_ptr<platform::RegistryStore> registry;
    try {
        registry = platform::RegistryStore::process_store();
    } catch (const platform::RegistryError&) {
    }
    mendrel::SystemFileSystem files;
    mendrel::SystemVersionReader versions;
    mendrel::SystemProgramLock lock;
    mendrel::WindowMessageBoxes messages;
    mendrel::SystemCurrentFolder current_folder;
    const mendrel::InstallerServices services{registry.get(), files,    versions,
                                              lock,           messages, current_folder};

    mendrel::CMendrelApp app(services);
    if (!app.InitInstance())
        return 1;
    QApplication::exec();
    return 0;
}
