#include "Win/layer/SingleInstance.h"

#include "platform/Unicode.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <filesystem>
#include <fstream>
#include <functional>

namespace ui {

namespace {

constexpr int answer_wait_ms = 3000;
constexpr char window_raised_answer = '1';
constexpr char no_window_answer = '0';

} // namespace

std::wstring SingleInstance::lock_path_for(const std::wstring& name) {
    return platform::instance_lock_path(name);
}

SingleInstance::SingleInstance(std::wstring name) : lock_path_(lock_path_for(name)) {
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(platform::to_utf8(lock_path_)).parent_path(), ec);
}

SingleInstance::~SingleInstance() = default;

// The socket's name follows the lock file, so servers of different users or
// registry stores never meet.
std::string SingleInstance::socket_name() const {
    return "varonyx-" + std::to_string(std::hash<std::wstring>{}(lock_path_));
}

SingleInstance::Outcome SingleInstance::claim(std::function<bool()> raise_window) {
    // The hold needs the file; making it is harmless while another holds it.
    std::ofstream(platform::to_utf8(lock_path_), std::ios::app).close();
    if (hold_.take(lock_path_, true) == 0) {
        raise_window_ = std::move(raise_window);
        listen();
        return Outcome::first;
    }
    return ask_first_instance();
}

void SingleInstance::listen() {
    const QString name = QString::fromStdString(socket_name());
    // A socket file left by a crashed server is in the way of ours; the hold
    // says no server uses it any more.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            const bool raised = raise_window_ && raise_window_();
            client->write(raised ? &window_raised_answer : &no_window_answer, 1);
            client->flush();
            client->disconnectFromServer();
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    server_->listen(name);
}

SingleInstance::Outcome SingleInstance::ask_first_instance() const {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socket_name()));
    if (!socket.waitForConnected(answer_wait_ms))
        return Outcome::no_window;
    if (!socket.waitForReadyRead(answer_wait_ms))
        return Outcome::no_window;
    char answer = 0;
    if (socket.read(&answer, 1) != 1)
        return Outcome::no_window;
    return answer == window_raised_answer ? Outcome::window_raised : Outcome::no_window;
}

} // namespace ui
