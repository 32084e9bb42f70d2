// The proxy the interpreter is given: every call goes to the page setups in
// the order they were added, and a failed round stops at the failing one.

#include "MarkFixture.h"

#include "rip/marks/ProxyPSPageSetup.h"

#include <gtest/gtest.h>

namespace {

using namespace marks_test;

// A page setup that notes its calls in a shared log and answers as told.
class NotingPageSetup : public IHvPSPageSetup {
public:
    NotingPageSetup(std::vector<std::string>& calls, std::string name, bool answer)
        : calls_(calls), name_(std::move(name)), answer_(answer) {}

    void* find_interface(const char* const& name) {
        if (is_unknown_interface(name) || names_interface(name, IHvPSPageSetup::interface_name))
            return static_cast<IHvPSPageSetup*>(this);
        return nullptr;
    }
    void PreparePage(int32_t a, int32_t b, int32_t c, int32_t d) override {
        calls_.push_back(name_ + " prepare " + std::to_string(a + b + c + d));
    }
    bool AddPageMarks(IHvPSPageDevice*, IHvPSPrinterTypeInfo*, int32_t, bool reset, bool,
                      IHvUnknown*) override {
        calls_.push_back(name_ + (reset ? " reset" : " marks"));
        return answer_;
    }

private:
    std::vector<std::string>& calls_;
    std::string name_;
    bool answer_;
};

struct ProxyCase {
    const char* name;
    bool first_answers;
    bool result;
    bool expected;
    std::vector<std::string> calls;
};

const ProxyCase proxy_cases[] = {
    {"both_succeed", true, true, true, {"first marks", "second marks"}},
    {"first_fails_the_round", false, true, false, {"first marks"}},
    // With result false nothing can fail the round: both are called.
    {"no_round_to_fail", false, false, false, {"first marks", "second marks"}},
};

void PrintTo(const ProxyCase& c, std::ostream* os) {
    *os << c.name;
}

class ProxyTable : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(ProxyTable, CallsThePageSetupsInTurn) {
    const ProxyCase& c = GetParam();
    std::vector<std::string> calls;
    auto proxy = make<ProxyPSPageSetup>();
    auto first = make<NotingPageSetup>(calls, "first", c.first_answers);
    auto second = make<NotingPageSetup>(calls, "second", true);
    proxy->add(first.get());
    proxy->add(second.get());

    EXPECT_EQ(c.expected, proxy->AddPageMarks(nullptr, nullptr, 0, false, c.result, nullptr));
    EXPECT_EQ(c.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(Rounds, ProxyTable, ::testing::ValuesIn(proxy_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyPageSetupTest, PassesPreparePageAndHoldsItsPageSetups) {
    std::vector<std::string> calls;
    auto proxy = make<ProxyPSPageSetup>();
    auto first = make<NotingPageSetup>(calls, "first", true);
    proxy->add(first.get());
    EXPECT_EQ(2, first->reference_count());

    proxy->PreparePage(1, 2, 3, 4);
    EXPECT_EQ(std::vector<std::string>{"first prepare 10"}, calls);
    proxy->clear();
    EXPECT_EQ(1, first->reference_count());
}

} // namespace
