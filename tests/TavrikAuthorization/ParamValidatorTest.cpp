#include "ParamValidator.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Outcome {
    std::string name;
    std::string reason;
};

std::optional<Outcome> run(const std::function<void()>& check) {
    try {
        check();
    } catch (const TAException& e) {
        return Outcome{e.name(), e.reason()};
    }
    return std::nullopt;
}

TEST(ParamValidatorTest, RaisesWithTheNamedReason) {
    const std::string invalid(kInvalidArgumentException);
    const struct {
        const char* label;
        std::function<void()> check;
        std::optional<std::string> name;
        std::string reason;
    } cases[] = {
        {"nil optional", [] { ParamValidator::checkIsNotNil(std::optional<int>(), "count"); }, invalid,
         "count must not be nil"},
        {"present optional", [] { ParamValidator::checkIsNotNil(std::optional<int>(0), "count"); }, std::nullopt, ""},
        {"nil object", [] { ParamValidator::checkIsNotNil(std::shared_ptr<int>(), "delegate"); }, invalid,
         "delegate must not be nil"},
        {"null value", [] { ParamValidator::checkIsNotNil(base::Value(), "value"); }, invalid, "value must not be nil"},
        {"nil pointer", [] { ParamValidator::checkIsNotNilPointer(nullptr, "error"); }, invalid,
         "error must not be nil"},
        {"pointer", [] {
             int place = 0;
             ParamValidator::checkIsNotNilPointer(&place, "error");
         }, std::nullopt, ""},
        {"whitespace-only nil", [] { ParamValidator::checkIsNotNilOrWhitespaceOnlyString(std::nullopt, "username"); },
         invalid, "username must not be nil"},
        {"three spaces", [] { ParamValidator::checkIsNotNilOrWhitespaceOnlyString("   ", "username"); }, invalid,
         "username must contain at least one non-whitespace character"},
        {"empty text", [] { ParamValidator::checkIsNotNilOrWhitespaceOnlyString("", "username"); }, invalid,
         "username must contain at least one non-whitespace character"},
        {"tab and no-break space", [] {
             ParamValidator::checkIsNotNilOrWhitespaceOnlyString("\t\xC2\xA0\xE3\x80\x80", "username");
         }, invalid, "username must contain at least one non-whitespace character"},
        {"letter between spaces", [] { ParamValidator::checkIsNotNilOrWhitespaceOnlyString(" a ", "username"); },
         std::nullopt, ""},
        {"line feed is not whitespace", [] { ParamValidator::checkIsNotNilOrWhitespaceOnlyString("\n", "username"); },
         std::nullopt, ""},
        {"contain nil", [] { ParamValidator::checkIsNotNilOrContainWhitespace(std::nullopt, "scope"); }, invalid,
         "scope must not be nil"},
        {"contains space", [] { ParamValidator::checkIsNotNilOrContainWhitespace("a b", "scope"); }, invalid,
         "scope must not contain any whitespace characters"},
        {"contains tab", [] { ParamValidator::checkIsNotNilOrContainWhitespace("a\tb", "scope"); }, invalid,
         "scope must not contain any whitespace characters"},
        {"contains em space", [] { ParamValidator::checkIsNotNilOrContainWhitespace("a\xE2\x80\x83", "scope"); },
         invalid, "scope must not contain any whitespace characters"},
        {"line feed only", [] { ParamValidator::checkIsNotNilOrContainWhitespace("a\nb", "scope"); }, std::nullopt,
         ""},
        {"empty passes", [] { ParamValidator::checkIsNotNilOrContainWhitespace("", "scope"); }, std::nullopt, ""},
        {"5 > 5", [] { ParamValidator::checkIsGreaterThan(5, 5, "slot"); }, std::string(kRangeException),
         "Value of slot, 5, is not greater than 5"},
        {"-3 > 0", [] { ParamValidator::checkIsGreaterThan(-3, 0, "delay"); }, std::string(kRangeException),
         "Value of delay, -3, is not greater than 0"},
        {"6 > 5", [] { ParamValidator::checkIsGreaterThan(6, 5, "slot"); }, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        auto outcome = run(c.check);
        if (!c.name) {
            EXPECT_FALSE(outcome) << c.label << ": " << outcome->reason;
            continue;
        }
        ASSERT_TRUE(outcome) << c.label;
        EXPECT_EQ(outcome->name, *c.name) << c.label;
        EXPECT_EQ(outcome->reason, c.reason) << c.label;
    }
}

}  // namespace
