// Runs part of a test in a child process that starts where the test stands. The driver runs once
// per process, so a test that boots many times gives each boot a child of its own, and hands on
// what would survive a reset. The fork has to come before PowerOn: the child has no other thread.
#pragma once

#include <functional>

#include "tests/firmware/runtime.h"
#include "tests/support/gtest.h"

namespace test {

// What a child hands back to the test.
struct ChildResult {
  std::vector<fake::Variable> variables;
  uint64_t number = 0;
};

// Runs `body` in a child; it fails when the child fails a check, dies or hangs. `body` fills in
// what it hands back.
testing::AssertionResult RunInChild(const std::function<void(ChildResult&)>& body,
                                    ChildResult& result);

}  // namespace test
