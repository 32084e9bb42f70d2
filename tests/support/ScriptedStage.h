#pragma once
// A processing stage whose work is a function the test gives it, with the
// stage's protected helpers opened up for that function. Create it as
// HvObject<ScriptedStage>, like every stage.

#include "foundation/StdPoG.h"

#include <functional>
#include <utility>

namespace test_support {

class ScriptedStage : public StdPoG {
public:
    using Script = std::function<void(ScriptedStage&)>;

    explicit ScriptedStage(Script script) : script_(std::move(script)) {}

    void process() override { script_(*this); }

    IMessageSource* source() { return source_.get(); }
    IMessageDest* destination() { return destination_.get(); }
    // The next message of the stage's source; a closed source ends the stage.
    Message* next() { return next_message(source_.get()); }
    void send_on(Message* message) { send(message); }

    // The script that passes every message to the default handling.
    static void pass_everything(ScriptedStage& stage) {
        for (;;)
            stage.handle_message(stage.next());
    }

private:
    Script script_;
};

} // namespace test_support
