/*
 * Checks how bracketed tokens such as [Class selector:argument] in a criteria text are replaced by
 * the values of registered functions, and how an operand is put in place of %@. A small class and
 * its functions are registered during static initialisation, before any test runs. The table of
 * cases expands texts in the kRule style and compares both the result and the log; the separate
 * tests cover the kSyncFilter style, a missing text and the operand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Stalwick/utilities/LogCapture.h"
#include "base/ClassBuilder.h"
#include "base/Object.h"
#include "data_transfer/ZKPCriteriaFunctions.h"

namespace {

// The name returned here is the one that the functions below are registered under and that the
// tokens use.
class CriteriaSource : public base::Object {
public:
    std::string className() const override { return "ZKPCriteriaTestSource"; }
};

// 2024-03-01T10:00:00.250Z.
constexpr double kMoment = 1709287200.25;

// The lambda is called on the spot for its side effects; the bool merely gives static
// initialisation something to run.
[[maybe_unused]] const bool kRegistered = [] {
    base::ClassBuilder<CriteriaSource>("ZKPCriteriaTestSource");
    ZKPCriteriaFunctions::registerFunction("ZKPCriteriaTestSource", "moment", 0,
                                           [](const auto&) { return base::Value(base::Date(kMoment)); });
    ZKPCriteriaFunctions::registerFunction("ZKPCriteriaTestSource", "echo:", 1, [](const auto& argument) {
        return base::Value(argument ? "<" + *argument + ">" : std::string("<none>"));
    });
    ZKPCriteriaFunctions::registerFunction("ZKPCriteriaTestSource", "count", 0,
                                           [](const auto&) { return base::Value(std::int64_t{42}); });
    // Registered for two arguments, so the token "range:1" with its single one must be refused. If
    // it were called all the same, "never" would appear in the text.
    ZKPCriteriaFunctions::registerFunction("ZKPCriteriaTestSource", "range:", 2,
                                           [](const auto&) { return base::Value("never"); });
    ZKPCriteriaFunctions::registerFunction("ZKPCriteriaTestSource", "nothing", 0,
                                           [](const auto&) { return base::Value(); });
    return true;
}();

// The styles differ in two ways: kRule writes dates one second earlier and logs the failing
// expression, kSyncFilter writes them as they are and logs the whole criteria.
constexpr ZKPCriteriaFunctions::Style kRule{.shiftDates = true, .reportWholeCriteria = false};
constexpr ZKPCriteriaFunctions::Style kSyncFilter{.shiftDates = false, .reportWholeCriteria = true};

struct ExpansionCase {
    const char* name;
    std::string text;
    std::string expected;
    std::string logged;  // a line the log must hold; empty: no token error
};

class CriteriaExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(CriteriaExpansionTest, ExpandsTokensAndKeepsTheRest) {
    const auto& c = GetParam();
    // The capture has to exist before the expansion, or the messages would be missed.
    zktest::LogCapture log;
    EXPECT_EQ(ZKPCriteriaFunctions::expandCriteria(c.text, kRule), c.expected);
    const std::string text = log.text();
    if (c.logged.empty()) {
        // The messages in the table contain either "specified" or "Invalid number", so the absence
        // of both means that no token error was logged.
        EXPECT_EQ(text.find("specified"), std::string::npos) << text;
        EXPECT_EQ(text.find("Invalid number"), std::string::npos) << text;
    } else
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CriteriaExpansionTest,
    ::testing::Values(
        ExpansionCase{"NoToken", "Active = true", "Active = true", ""},
        ExpansionCase{"BareWordIsEmptyAndSilent", "A = '[word]' AND B = 2", "A = '' AND B = 2", ""},
        ExpansionCase{"UnknownClass", "A = '[NoSuchClass value]'", "A = ''",
                      "Unknown class specified for dynamic expression: NoSuchClass"},
        ExpansionCase{"DateIsOneSecondEarlier", "T >= '[ZKPCriteriaTestSource moment]'",
                      "T >= '2024-03-01T09:59:59.250Z'", ""},
        ExpansionCase{"ExtraArgumentPiecesAreIgnored", "X = [ZKPCriteriaTestSource echo:a:b]", "X = <a>", ""},
        ExpansionCase{"TextAfterTheLastTokenIsKept", "N = [ZKPCriteriaTestSource count] AND Y = 1",
                      "N = 42 AND Y = 1", ""},
        ExpansionCase{"SeveralTokensInOrder", "[ZKPCriteriaTestSource count]-[ZKPCriteriaTestSource echo:z]!",
                      "42-<z>!", ""},
        ExpansionCase{"NullValueIsEmpty", "a[ZKPCriteriaTestSource nothing]b", "ab", ""},
        ExpansionCase{"ShortestTextBetweenBrackets", "[x]y]", "y]", ""},
        ExpansionCase{"NoTokenAcrossALineBreak", "[a\nb] [ZKPCriteriaTestSource count]", "[a\nb] 42", ""},
        ExpansionCase{
            "UnregisteredSelectorIsNotCalled", "V = [ZKPCriteriaTestSource description]", "V = ",
            "Unknown selector specified in filter: description on class ZKPCriteriaTestSource "
            "for expression ZKPCriteriaTestSource description"},
        ExpansionCase{
            "OtherArity", "V = [ZKPCriteriaTestSource range:1]", "V = ",
            "Invalid number of arguments for selector range: on class ZKPCriteriaTestSource for expression "
            "ZKPCriteriaTestSource range:1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZKPCriteriaFunctionsTest, NoTextGivesNone) {
    // A missing text stays missing and doesn't turn into an empty one.
    EXPECT_EQ(ZKPCriteriaFunctions::expandCriteria(std::nullopt, kRule), std::nullopt);
}

TEST(ZKPCriteriaFunctionsTest, ASyncFilterWritesDatesUnshiftedAndReportsTheWholeCriteria) {
    EXPECT_EQ(ZKPCriteriaFunctions::expandCriteria("T >= '[ZKPCriteriaTestSource moment]'", kSyncFilter),
              "T >= '2024-03-01T10:00:00.250Z'");
    zktest::LogCapture log;
    // Removing the token leaves the spaces on both sides of it, hence the two between A and B.
    EXPECT_EQ(ZKPCriteriaFunctions::expandCriteria("A [ZKPCriteriaTestSource missing] B", kSyncFilter),
              "A  B");
    EXPECT_NE(log.text().find("Unknown selector specified in filter: missing on class "
                              "ZKPCriteriaTestSource for criteria A [ZKPCriteriaTestSource missing] B"),
              std::string::npos)
        << log.text();
}

TEST(ZKPCriteriaFunctionsTest, OnlyTheFirstLiteralOperandMarkIsReplaced) {
    const base::Value operand("'7'");
    // The mark is searched for literally and not treated as a printf format, so %d and %s survive,
    // and so does the second %@. The operand brings its own quotes.
    EXPECT_EQ(ZKPCriteriaFunctions::substituteOperand("Id = %@ AND Name LIKE '%d%s%' OR %@", operand),
              "Id = '7' AND Name LIKE '%d%s%' OR %@");
    EXPECT_EQ(ZKPCriteriaFunctions::substituteOperand("Rate = 5%", operand), "Rate = 5%");
    // A null operand is written out as "(null)" and doesn't leave the mark in place.
    EXPECT_EQ(ZKPCriteriaFunctions::substituteOperand("Id = %@", base::Value()), "Id = (null)");
}

}  // namespace
