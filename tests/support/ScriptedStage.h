#pragma once
// A processing stage whose work is a function the test gives it, with the
// stage's protected helpers opened up for that function, and the scripts the
// engine tests build chains from. Create it as HvObject<ScriptedStage>, like
// every stage.

#include "foundation/EventGroup.h"
#include "foundation/HvObject.h"
#include "foundation/ImageMessages.h"
#include "foundation/JobMessages.h"
#include "foundation/StdPoG.h"
#include "foundation/osl_exception.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class ScriptedStage : public StdPoG {
public:
    using Script = std::function<void(ScriptedStage&)>;

    explicit ScriptedStage(Script script) : script_(std::move(script)) {}

    void process() override { script_(*this); }

    // A stage whose thread cannot be made: start answers {0, false}.
    void refuse_start() { refuse_start_ = true; }
    Thread::StartResult start(InterfacePtr<IMessageDest> destination,
                              InterfacePtr<IMessageSource> source,
                              InterfacePtr<IMessageDest> aux_destination) override {
        if (refuse_start_)
            return {};
        return StdPoG::start(std::move(destination), std::move(source), std::move(aux_destination));
    }
    // Called, on the stopping thread, when the pipeline stops the stage.
    void set_on_stop(std::function<void()> on_stop) { on_stop_ = std::move(on_stop); }
    void on_stop() override {
        if (on_stop_)
            on_stop_();
    }

    IMessageSource* source() { return source_.get(); }
    // Where the stage reports: its pipeline's control queue.
    IMessageDest* destination() { return destination_.get(); }
    // The next message of the stage's source; a closed source ends the stage.
    Message* next() { return next_message(source_.get()); }
    // To the pipeline.
    void send_on(Message* message) { send(message); }
    // To the next stage, else the pipeline, as the default handling forwards.
    void send_down(Message* message) { forward(message); }
    void set_status(int32_t status) { status_ = status; }

    // The script that passes every message to the default handling.
    static void pass_everything(ScriptedStage& stage) {
        for (;;)
            stage.handle_message(stage.next());
    }
    // The same, but each image line goes on to the destination, as a stage
    // that works on lines sends them.
    static void pass_lines(ScriptedStage& stage) {
        for (;;) {
            Message* message = stage.next();
            if (dynamic_cast<ImageLineMessage*>(message) != nullptr)
                stage.send_on(message);
            else
                stage.handle_message(message);
        }
    }

private:
    Script script_;
    std::function<void()> on_stop_;
    bool refuse_start_ = false;
};

// A new scripted stage with one reference, as a pipeline takes it.
inline InterfacePtr<IPoG> scripted_stage(ScriptedStage::Script script) {
    return InterfacePtr<IPoG>(new HvObject<ScriptedStage>(std::move(script)), false);
}

// A latch a blocked stage waits on until the test releases it; entered tells
// the test that the stage has reached it.
class Gate {
public:
    // Waits at most timeout_ms for the stage to arrive; false when it did not.
    bool wait_entered(uint32_t timeout_ms = 10000) { return entered_.wait(timeout_ms) == 0; }
    void release() { released_.set(0); }

    // On the stage's thread.
    void pass() {
        entered_.set(0);
        (void)released_.wait(gate_limit_ms);
    }

private:
    // A stage never waits longer than a test may run.
    static constexpr uint32_t gate_limit_ms = 60000;
    EventGroup entered_{1};
    EventGroup released_{1};
};

// Scripts: each ends its stage as the default handling would.
namespace scripts {

// Sends lines image lines of pixels each down the chain, then a job end.
inline ScriptedStage::Script emit_lines(int32_t lines, int32_t pixels = 16) {
    return [=](ScriptedStage& stage) {
        for (int32_t i = 0; i < lines; ++i)
            stage.send_down(new ImageLineMessage(pixels));
        stage.send_down(new JobEndMessage(stage.get_id(), true));
    };
}

// Passes messages on by the default handling and fails with text when the
// k-th message (from 1) comes.
inline ScriptedStage::Script fail_at(int32_t k, std::wstring text = L"the scripted stage failed") {
    return [=](ScriptedStage& stage) {
        for (int32_t i = 1;; ++i) {
            Message* message = stage.next();
            if (i == k) {
                delete message;
                throw osl_runtime_error(text);
            }
            stage.handle_message(message);
        }
    };
}

// Waits at the gate, then passes every message on.
inline ScriptedStage::Script block_until_released(Gate& gate) {
    return [&gate](ScriptedStage& stage) {
        gate.pass();
        ScriptedStage::pass_everything(stage);
    };
}

// Reports done of total for its page, then passes every message on.
inline ScriptedStage::Script report_progress(int32_t done, int32_t total) {
    return [=](ScriptedStage& stage) {
        stage.set_progress(done, total);
        ScriptedStage::pass_everything(stage);
    };
}

// Sends each message made by make to the pipeline, in order, then passes
// every message on.
inline ScriptedStage::Script report(std::function<std::vector<Message*>(ScriptedStage&)> make) {
    return [make](ScriptedStage& stage) {
        for (Message* message : make(stage))
            stage.send_on(message);
        ScriptedStage::pass_everything(stage);
    };
}

} // namespace scripts

} // namespace test_support
