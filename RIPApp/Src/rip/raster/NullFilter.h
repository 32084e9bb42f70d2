#pragma once
// NullFilter: the stage at the end of a chain. It deletes the image lines,
// raw data and data-available notices that reach it and gives every other
// message to the default handling: what passes through goes on (to the
// pipeline when the stage has no destination), a stop or the job's end ends
// the stage. Created as HvObject<NullFilter>.

#include "foundation/StdPoG.h"

class NullFilter : public StdPoG {
public:
    void process() override;
    void handle_message(Message* message) override;
};
