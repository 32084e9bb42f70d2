#include "core/DisplayMessage.h"

#include "core/CoreLog.h"
#include "core/DisplayMessageMessage.h"
#include "foundation/TextCatalogue.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Catalogue texts 648 to 651: the answers 0 to 3 in a log line.
constexpr uint32_t text_first_answer = 648;

struct UserInterface {
    InterfacePtr<IMessageDest> destination;
    std::thread::id thread;
    IMessageBoxView* view = nullptr;
};

// A request another thread waits for, with the answer it gets when the user
// interface goes before its box is answered.
struct Waiting {
    std::shared_ptr<DisplayMessageReply> reply;
    int32_t default_answer;
};

// ui_mutex guards both: a request is counted as waiting in the same step
// that takes the user interface, so forgetting the user interface reaches
// every request that was handed to it.
std::mutex ui_mutex;
UserInterface recorded_ui;
std::vector<Waiting> waiting;

UserInterface take_user_interface(const Waiting& request) {
    std::lock_guard lock(ui_mutex);
    if (recorded_ui.destination && std::this_thread::get_id() != recorded_ui.thread)
        waiting.push_back(request);
    return recorded_ui;
}

void stop_waiting(const std::shared_ptr<DisplayMessageReply>& reply) {
    std::lock_guard lock(ui_mutex);
    std::erase_if(waiting, [&](const Waiting& w) { return w.reply == reply; });
}

int32_t ask(const std::wstring& text, int32_t type, int32_t default_answer,
            int32_t timeout_seconds) {
    std::shared_ptr<DisplayMessageReply> reply;
    std::unique_ptr<DisplayMessageMessage> request;
    try {
        reply = std::make_shared<DisplayMessageReply>();
        request = std::make_unique<DisplayMessageMessage>(text, type, default_answer,
                                                          timeout_seconds, reply);
    } catch (...) {
        return default_answer;
    }
    const UserInterface ui = take_user_interface({reply, default_answer});
    if (std::this_thread::get_id() == ui.thread) {
        if (ui.view != nullptr)
            ui.view->show_message_box(*request);
        request.reset();
    } else if (ui.destination) {
        ui.destination->put(request.release());
    } else {
        request.reset();
    }
    const int32_t answer = reply->wait();
    stop_waiting(reply);
    return answer;
}

} // namespace

void record_user_interface(InterfacePtr<IMessageDest> destination, std::thread::id ui_thread,
                           IMessageBoxView* view) {
    std::lock_guard lock(ui_mutex);
    recorded_ui = {std::move(destination), ui_thread, view};
}

void forget_user_interface() {
    UserInterface gone;
    std::vector<Waiting> unanswered;
    {
        std::lock_guard lock(ui_mutex);
        std::swap(gone, recorded_ui);
        std::swap(unanswered, waiting);
    }
    for (const Waiting& w : unanswered)
        w.reply->set(w.default_answer);
}

int32_t display_message(const std::wstring& text, int32_t type, int32_t default_answer,
                        const wchar_t* log_prefix, int32_t timeout_seconds, int32_t, int32_t) {
    const int32_t answer = ask(text, type, default_answer, timeout_seconds);
    if (log_prefix != nullptr && answer >= 0 && answer <= 3)
        log_info_line(log_prefix + get_text(text_first_answer + static_cast<uint32_t>(answer)));
    return answer;
}
