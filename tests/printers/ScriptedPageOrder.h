#pragma once
// A printer plug-in's own page order for the print-stage tests: it answers
// the page numbers the test lists, then -1, and counts how often it was
// asked. Create it as HvObject<ScriptedPageOrder>; one thread.

#include "core/contract/IHvPageOrder.h"
#include "foundation/HvObject.h"

#include <vector>

namespace print_test {

class ScriptedPageOrder : public IHvPageOrder {
public:
    explicit ScriptedPageOrder(std::vector<int32_t> answers) : answers_(std::move(answers)) {}

    bool NeedsPageCount(IHvJobInfo*) override { return false; }
    bool Begin(IHvJobInfo*) override {
        ++begun;
        return false;
    }
    int32_t Next() override {
        const size_t k = size_t(asked++);
        return k < answers_.size() ? answers_[k] : -1;
    }

    void* find_interface(const char* const& name) {
        return is_unknown_interface(name) || names_interface(name, IHvPageOrder::interface_name)
                   ? this
                   : nullptr;
    }

    int32_t begun = 0;
    int32_t asked = 0;

protected:
    virtual ~ScriptedPageOrder() = default;

private:
    std::vector<int32_t> answers_;
};

} // namespace print_test
