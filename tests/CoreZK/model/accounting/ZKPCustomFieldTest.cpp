/*
 * Checks a custom field that keeps its properties directly as members of a V3 dictionary, so that
 * setters, toJSON() and archiving all work on the same data. Slots count from 0 in code and from 1
 * in the dictionary's text.
 */
#include "model/accounting/ZKPCustomField.h"

#include <gtest/gtest.h>

#include "base/Archiver.h"
#include "base/Unarchiver.h"

TEST(ZKPCustomFieldTest, PropertiesAreMembersOfTheV3Object) {
    ZKPCustomField field;
    // A default-constructed field already carries its "Type"; the other members appear once they
    // are set.
    EXPECT_EQ(field.toJSON(), (base::Dictionary{{"Type", "StringType"}}));
    field.setLabelName("PO number");
    field.setFieldValue("4411");
    // Slot 1 is stored as the text "2", and type() turns it back into 1.
    field.setType(1);
    EXPECT_EQ(field.toJSON(), (base::Dictionary{{"Type", "StringType"},
                                                {"Name", "PO number"},
                                                {"StringValue", "4411"},
                                                {"DefinitionId", "2"}}));
    EXPECT_EQ(field.type(), 1);
    EXPECT_EQ(field.description(), "<#ZKPCustomField labelName=PO number, fieldValue=4411, definitionId=2>");

    field.setType(3);  // no such slot
    EXPECT_FALSE(field.toJSON().contains("DefinitionId"));
    field.setLabelName(std::nullopt);
    EXPECT_FALSE(field.toJSON().contains("Name"));
}

TEST(ZKPCustomFieldTest, SlotTexts) {
    // Unknown, empty and missing texts all fall back to slot 0, so a result of 0 does not prove
    // that the text was "1". The opposite direction has no fallback: slot -1 gives no text.
    const struct {
        std::optional<std::string> text;
        std::int64_t slot;
    } cases[] = {{"1", 0}, {"2", 1}, {"3", 2}, {"4", 0}, {std::nullopt, 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(ZKPCustomField::stringToCustomFieldType(c.text), c.slot);
    EXPECT_EQ(ZKPCustomField::customFieldTypeToString(0), "1");
    EXPECT_EQ(ZKPCustomField::customFieldTypeToString(2), "3");
    EXPECT_EQ(ZKPCustomField::customFieldTypeToString(-1), std::nullopt);
}

TEST(ZKPCustomFieldTest, FromADictionaryAndArchived) {
    // A field built from a dictionary takes it as it is, without the default "Type".
    auto field = std::make_shared<ZKPCustomField>(base::Dictionary{{"Name", "Crew"}, {"StringValue", "B"}});
    EXPECT_EQ(field->type(), 0);  // no "DefinitionId"
    EXPECT_FALSE(field->toJSON().contains("Type"));  // nothing added

    auto data = base::Archiver::archivedData(base::Value(field));
    ASSERT_TRUE(data.has_value());
    auto decoded = base::Unarchiver::unarchivedObjectOfClass<ZKPCustomField>(*data);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ((*decoded)->toJSON(), field->toJSON());
}
