#pragma once
// What the page-store tests share: a folder of the test's own with the
// English catalogue open (the errors' texts come from it), and the text of
// the error a call raises.

#include "foundation/osl_exception.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace hvf_test {

class HvfFixture : public ::testing::Test {
protected:
    HvfFixture() { EXPECT_TRUE(test_support::open_english_catalogue()); }

    std::wstring path(const std::string& name) const { return test_support::wide(folder / name); }
    std::wstring write(const std::string& name, const std::string& bytes) const {
        test_support::write_file(folder / name, bytes);
        return path(name);
    }
    std::string read(const std::string& name) const {
        return test_support::read_file(folder / name);
    }

    test_support::TempFolder folder;
};

// The text of the osl_exception of kind E that call raises; none when it
// raises nothing (another kind fails the test).
template <class E = osl_exception>
std::optional<std::wstring> error_of(const std::function<void()>& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return std::nullopt;
}

} // namespace hvf_test
