#include <gtest/gtest.h>

#include "utilities/ZKPUtilities.h"

namespace {

// The User-Agent is built once per process from the main bundle. The program builds it first thing, as
// the client's start does, so that a test that swaps the bundle for a while cannot freeze its own text
// into it for every later test.
class StalwickTestEnvironment : public ::testing::Environment {
    void SetUp() override { (void)ZKPUtilities::getUserAgent(); }  // built and kept; the text is read later
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new StalwickTestEnvironment);

}  // namespace
