#pragma once
// Asserting an error: call must raise an exception of kind E (of the osl_
// family); raising nothing, or another kind, fails the test and says what
// came instead.
//
//   EXPECT_EQ(expect_error<osl_logic_error>([&] { list.find_id(9); }), L"...");
//   expect_error<osl_sys_error>([&] { file.open(...); },
//                               [](const osl_sys_error& e) { EXPECT_EQ(e.code(), 2u); });

#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <type_traits>

namespace test_support {

// Hands the exception to check.
template <class E, class Call, class Check>
void expect_error(Call&& call, Check&& check) {
    static_assert(std::is_base_of_v<osl_exception, E>, "for the server's own exceptions");
    try {
        call();
    } catch (const E& e) {
        check(e);
        return;
    } catch (const osl_exception& e) {
        ADD_FAILURE() << "another kind of error was raised: " << platform::to_utf8(e.what());
        return;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a standard exception was raised: " << e.what();
        return;
    }
    ADD_FAILURE() << "no error was raised";
}

// The text of the exception; empty when none of kind E came.
template <class E, class Call>
std::wstring expect_error(Call&& call) {
    std::wstring text;
    expect_error<E>(std::forward<Call>(call), [&text](const E& e) { text = e.what(); });
    return text;
}

} // namespace test_support
