#pragma once
// An input type of the tests' own that takes files beginning with "%PROOF",
// so that logged or archived jobs can be read back and spooled again.

#include "core/HvRIPData.h"
#include "foundation/HvObject.h"
#include "support/EngineTestBed.h"

#include <cstring>

namespace test_support {

class ProofData : public HvRIPData {
public:
    using HvRIPData::HvRIPData;
    void ReadSettings(IHvArchive&) override {}
    void WriteSettings(IHvArchive&) override {}
    int32_t GetKind() override { return 1; }
    bool HasFixedSettings() override { return false; }
    void ApplyToJob(Job&) override {}
    void LimitSettings(JobSettings&) override {}
    InterfacePtr<IHvUnknown> GetConverter() override { return {}; }
    void SetConverter(InterfacePtr<IHvUnknown>) override {}
};

class ProofType : public ScriptedRIPType {
public:
    ProofType() : ScriptedRIPType(L"Proof Test Type", [] { return InterfacePtr<IPoG>(); }) {}
    RIPTypeMatch identify(const uint8_t* header, int32_t length, const std::wstring&) override {
        RIPTypeMatch match;
        if (length >= 6 && std::memcmp(header, "%PROOF", 6) == 0) {
            match.certainty = RIPTypeMatch::certain;
            match.data = create_rip_data();
        }
        return match;
    }
    InterfacePtr<IHvRIPData> create_rip_data() override {
        return InterfacePtr<IHvRIPData>(new HvObject<ProofData>(this), false);
    }
};

} // namespace test_support
