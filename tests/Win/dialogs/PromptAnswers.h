#pragma once
// For dialog tests that play the user at the one-line name prompt.

#include "WidgetTests.h"
#include "Win/views/CSinglePrompt.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace widget_test {

// Answers the name prompts that open, in turn; an empty optional cancels.
inline ModalWatch answer_prompts(std::vector<std::optional<std::wstring>> names) {
    auto watch = std::make_unique<QTimer>();
    QTimer* timer = watch.get();
    auto next = std::make_shared<size_t>(0);
    auto last = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [timer, names, next, last] {
        auto* prompt = dynamic_cast<CSinglePrompt*>(QApplication::activeModalWidget());
        if (prompt == nullptr || prompt == last->data() || *next >= names.size())
            return;
        *last = prompt;
        const std::optional<std::wstring>& name = names[(*next)++];
        if (name) {
            prompt->controls().set_text(CSinglePrompt::id_text, *name);
            prompt->controls().click(ui::id_ok);
        } else {
            prompt->controls().click(ui::id_cancel);
        }
        if (*next == names.size())
            timer->stop();
    });
    timer->start(0);
    return watch;
}

} // namespace widget_test
