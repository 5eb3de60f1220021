#include "utilities/PhoneNumberFormatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/TextField.h"
#include "utilities/EntityValidatorLimits.h"

namespace {

TEST(PhoneNumberFormatterTest, FormatsDigits) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"5551234567", "(555) 123-4567"},
        {"55512345", "(555) 123-45"},
        {"155512", "1 (555) 12"},
        {"555", "555"},
        {"5551", "555-1"},
        {"555123", "555-123"},
        {"5551234", "555-1234"},
        {"55512345678", "55512345678"},  // more than ten: as typed
        {"1", "1"},
        {"15", "1 (5  )"},
        {"155", "1 (55 )"},
        {"1555", "1 (555)"},
        {"15551", "1 (555) 1"},
        {"15551234567", "1 (555) 123-4567"},
        {"155512345678", "155512345678"},  // 1 and more than ten: as typed
    };
    for (const auto& [digits, text] : cases) EXPECT_EQ(PhoneNumberFormatter::formattedDigits(digits), text) << digits;
    EXPECT_EQ(PhoneNumberFormatter::formattedDigits(""), std::nullopt);
}

TEST(PhoneNumberFormatterTest, ValuesAreDigits) {
    PhoneNumberFormatter formatter;
    EXPECT_EQ(formatter.stringForObjectValue(base::Value("555.123.4567")), "(555) 123-4567");
    EXPECT_EQ(formatter.stringForObjectValue(base::Value("no digits")), "");
    EXPECT_EQ(formatter.stringForObjectValue(base::Value("")), "");
    EXPECT_EQ(formatter.stringForObjectValue(base::Value(std::int64_t{5551234})), "");  // not a text
    EXPECT_EQ(formatter.objectValueForString("1 (555) 12", nullptr), base::Value("155512"));
    EXPECT_EQ(PhoneNumberFormatter::stripNonDigits("+1 (555) ١٢ x9"), "15559");
}

class PhoneFieldTest : public ::testing::Test {
protected:
    void SetUp() override { field->setFormatter(std::make_shared<PhoneNumberFormatter>()); }
    void TearDown() override { EntityValidatorLimits::setShared(nullptr); }
    void set(const std::string& text, base::TextRange selection) {
        field->setFormatter(nullptr);
        field->setStringValue(text);
        field->setFormatter(std::make_shared<PhoneNumberFormatter>());
        field->setSelectedRange(selection);
    }
    std::shared_ptr<ui::TextField> field = ui::TextField::make();
};

struct Step {
    std::string text;
    std::size_t caret;
};

// Typing digit by digit at the end: the text after each key and where the caret stands.
TEST_F(PhoneFieldTest, TypingFormatsAndKeepsTheCaretAfterTheDigit) {
    const std::vector<std::pair<std::string, std::vector<Step>>> cases = {
        {"5551234567",
         {{"5", 1}, {"55", 2}, {"555", 3}, {"555-1", 5}, {"555-12", 6}, {"555-123", 7}, {"555-1234", 8},
          {"(555) 123-45", 12}, {"(555) 123-456", 13}, {"(555) 123-4567", 14}}},
        {"155512", {{"1", 1}, {"1 (5  )", 4}, {"1 (55 )", 5}, {"1 (555)", 6}, {"1 (555) 1", 9}, {"1 (555) 12", 10}}},
    };
    for (const auto& [digits, steps] : cases) {
        set("", {0, 0});
        for (std::size_t i = 0; i < digits.size(); ++i) {
            field->insertText(digits.substr(i, 1));
            EXPECT_EQ(field->stringValue(), steps[i].text) << digits << " key " << i;
            EXPECT_EQ(field->selectedRange(), (base::TextRange{steps[i].caret, 0})) << digits << " key " << i;
        }
    }
}

// Edits inside the text: the caret follows the digit it stood after.
TEST_F(PhoneFieldTest, EditingInsideTheText) {
    struct Case {
        const char* name;
        std::string text;
        base::TextRange selection;
        std::string typed;  // empty: backspace
        Step after;
    };
    const std::vector<Case> cases = {
        {"backspace at the end", "(555) 123-4567", {14, 0}, "", {"(555) 123-456", 13}},
        {"backspace to eight digits", "(555) 123-45", {12, 0}, "", {"555-1234", 8}},
        {"backspace over a parenthesis", "(555) 123-4567", {5, 0}, "", {"(555) 123-4567", 4}},
        {"digit in the middle", "(555) 123-45", {7, 0}, "9", {"(555) 192-345", 8}},
        {"digit at the start", "555-1234", {0, 0}, "9", {"(955) 512-34", 2}},
        {"replacing a selection", "(555) 123-4567", {6, 3}, "8", {"(555) 845-67", 7}},
        {"typing a blank", "555-12", {6, 0}, " ", {"555-12", 6}},
        {"deleting the only character", "5", {1, 0}, "", {"", 0}},
        {"a letter over the only character", "5", {0, 1}, "a", {"", 0}},
    };
    for (const auto& c : cases) {
        set(c.text, c.selection);
        if (c.typed.empty())
            field->deleteBackward();
        else
            field->insertText(c.typed);
        EXPECT_EQ(field->stringValue(), c.after.text) << c.name;
        EXPECT_EQ(field->selectedRange(), (base::TextRange{c.after.caret, 0})) << c.name;
    }
}

TEST_F(PhoneFieldTest, RefusesLettersAndOverlongText) {
    set("", {0, 0});
    EXPECT_FALSE(field->insertText("a"));
    EXPECT_EQ(field->stringValue(), "");

    set("555-12", {6, 0});
    EXPECT_FALSE(field->insertText("x"));  // no digit change, but digits remain: reformatted, caret kept
    EXPECT_EQ(field->stringValue(), "555-12");

    const std::string twenty = "55512345678901234567";
    set(twenty, {20, 0});
    EXPECT_FALSE(field->insertText("8"));
    EXPECT_EQ(field->stringValue(), twenty);

    struct ShortLimit : EntityValidatorLimits {
        std::uint64_t maxPhoneNumberLength() const override { return 5; }
    };
    EntityValidatorLimits::setShared(std::make_shared<ShortLimit>());
    set("555-1", {5, 0});
    EXPECT_FALSE(field->insertText("2"));  // "555-12" is six characters
    EXPECT_EQ(field->stringValue(), "555-1");
}

TEST(PhoneNumberCaretTest, NewLocation) {
    struct Case {
        std::string oldText, newText;
        std::size_t oldLocation;
        std::int64_t added;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"555-123", "555-1234", 7, 1, 8},
        {"555-1234", "(555) 123-45", 8, 1, 12},
        {"(555) 123-45", "555-1234", 12, -1, 8},
        {"555", "555", 0, 0, 0},            // no digit before the caret
        {"555", "55", 3, -2, 1},
        {"555", "5", 3, -5, 0},             // more removed than there were
        {"555-1234", "555", 8, 0, 3},       // fewer digits: the end
        {"1 (555)", "1 (555) 1", 7, 1, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhoneNumberFormatter::formattedNewLocationFromOldFormatted(c.oldText, c.newText, c.oldLocation, c.added),
                  c.expected)
            << c.oldText << " -> " << c.newText;
}

}  // namespace
