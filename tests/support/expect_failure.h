#pragma once

// Runs a call that must fail with one kind of exception and hands back what it threw, so that
// the test can look at the reason:
//
//   if (const auto f = test::expect_failure<net::failure>([&] { net::get(url); })) {
//       EXPECT_EQ(f->reason, net::failure_reason::timed_out) << f->what();
//   }
//
// When the call returns, or throws anything else, the test fails at the caller's line and
// nothing comes back. A call that returns a value has it printed in that failure.

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <source_location>
#include <string>
#include <type_traits>

namespace test {

template <typename Failure, typename Call>
std::optional<Failure> expect_failure(
    Call&& call, std::source_location where = std::source_location::current()) {
    std::string returned;
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Call&>>) {
            call();
        } else {
            returned = "; it returned " + ::testing::PrintToString(call());
        }
    } catch (const Failure& f) {
        return f;
    } catch (const std::exception& e) {
        ADD_FAILURE_AT(where.file_name(), where.line())
            << "the call failed with another exception: " << e.what();
        return std::nullopt;
    }
    // Reported outside the try, so that a failure raised as an exception is not taken for the
    // expected one.
    ADD_FAILURE_AT(where.file_name(), where.line()) << "the call did not fail" << returned;
    return std::nullopt;
}

}  // namespace test
