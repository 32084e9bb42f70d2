#pragma once
// An input type of the tests, registered while it lives: it takes the files
// whose first bytes are its magic, with per-job data of its kind that counts
// how often it was applied to a job and can report fixed settings.

#include "core/StdRIPData.h"
#include "core/StdRIPType.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "jobs/Job.h"

#include <cstring>
#include <string>

namespace job_test {

class TestRIPData : public StdRIPData {
public:
    TestRIPData(RIPType* type, int32_t kind, bool fixed) : StdRIPData(type, kind), fixed_(fixed) {}
    bool HasFixedSettings() override { return fixed_; }
    // Leaves a mark the tests can see.
    void ApplyToJob(Job& job) override {
        job.add_note(L"applied by " + std::wstring(GetTypeName()));
    }

private:
    bool fixed_;
};

class TestInputType : public StdRIPType {
public:
    explicit TestInputType(std::wstring name = L"PostScript", std::string magic = "%!",
                           int32_t kind = 4, bool fixed = false)
        : StdRIPType(name, name + L" test type"), magic_(std::move(magic)), kind_(kind),
          fixed_(fixed) {}

    void get_file_types(std::vector<int32_t>& types) override { types.clear(); }
    void get_extensions(std::vector<std::wstring>& extensions) override { extensions.clear(); }
    RIPTypeMatch identify(const uint8_t* header, int32_t length, const std::wstring&) override {
        RIPTypeMatch match;
        if (length >= int32_t(magic_.size()) &&
            std::memcmp(header, magic_.data(), magic_.size()) == 0) {
            match.certainty = RIPTypeMatch::certain;
            match.data = create_rip_data();
        }
        return match;
    }
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<TestRIPData>(this, kind_, fixed_), false);
    }
    InterfacePtr<IPoG> create_pipeline(InterfacePtr<IHvJobInfo>,
                                       InterfacePtr<IHvRIPData>) override {
        throw osl_logic_error(L"TestInputType makes no pipeline.");
    }

private:
    std::string magic_;
    int32_t kind_;
    bool fixed_;
};

} // namespace job_test
