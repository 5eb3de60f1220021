/*
 * Checks which bundle identifiers are accepted, with tables of good and bad names around the
 * length limit of 200 bytes.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/BundleIdentifier.h"

namespace {

TEST(BundleIdentifierTest, OnlyPlainReverseDomainNamesAreSafe) {
    const std::string longest(200, 'a');
    for (std::string_view good : std::initializer_list<std::string_view>{
             "com.zelkara.shared", "com.example.Zelkara-Launcher", "a_b", "x", std::string_view(longest)})
        EXPECT_TRUE(base::isSafeBundleIdentifier(good)) << good;
    // One byte past the longest accepted name. It is a named string because the string_view in the
    // list does not own its bytes.
    const std::string tooLong(201, 'a');
    for (std::string_view bad : std::initializer_list<std::string_view>{
             "", ".", "..", "../x", ".hidden", "a/b", "/abs", "a b", "a\nb", "caf\xc3\xa9",
             std::string_view("a\0b", 3), std::string_view(tooLong)})
        EXPECT_FALSE(base::isSafeBundleIdentifier(bad)) << bad;
}

}  // namespace
