#include <gtest/gtest.h>

#include "V3RoundTrip.h"
#include "base/Date.h"
#include "dto/zkw/v3/V3ModificationMetaDataDTO.h"
#include "dto/zkw/v3/V3TavrikEntityDTO.h"

namespace {

using v3test::contains;

TEST(V3TavrikEntityDTOTest, NewEntityIsSparseUntilToldOtherwise) {
    auto entity = std::make_shared<V3TavrikEntityDTO>();
    EXPECT_EQ(getXMLString(entity), "<TavrikEntity    sparse=\"true\"/>");
    entity->sparse = false;
    EXPECT_EQ(getXMLString(entity), "<TavrikEntity    sparse=\"false\"/>");
    EXPECT_FALSE(v3test::reread(entity)->sparse);
    // Without the attribute the new object's value stays.
    EXPECT_TRUE(v3test::read<V3TavrikEntityDTO>("<TavrikEntity><Id>1</Id></TavrikEntity>")->sparse);
}

TEST(V3TavrikEntityDTOTest, OnlyDeletedIsDeleted) {
    const struct {
        std::optional<std::string> status;
        bool deleted;
    } cases[] = {
        {"Deleted", true}, {"deleted", false}, {"Deleted ", false}, {"Active", false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        V3TavrikEntityDTO entity;
        entity.status = c.status;
        EXPECT_EQ(entity.isDeleted(), c.deleted) << c.status.value_or("(none)");
    }
}

TEST(V3TavrikEntityDTOTest, FieldsAndMetaDataRoundTrip) {
    auto entity = std::make_shared<V3TavrikEntityDTO>();
    entity->id = "7";
    entity->domain = "ZK";
    entity->status = "Deleted";
    entity->syncToken = "3";
    entity->metaData = std::make_shared<V3ModificationMetaDataDTO>();
    entity->metaData->lastUpdatedTime = base::Date(1394040000.0);
    const std::string xml = getXMLString(entity);
    EXPECT_TRUE(contains(xml,
                         "<MetaData><LastUpdatedTime>2014-03-05T17:20:00.000Z</LastUpdatedTime>"
                         "<Synchronized>false</Synchronized></MetaData>"))
        << xml;
    auto back = v3test::reread(entity);
    ASSERT_TRUE(back && back->metaData);
    EXPECT_EQ(back->id, "7");
    EXPECT_EQ(back->domain, "ZK");
    EXPECT_TRUE(back->isDeleted());
    EXPECT_EQ(back->syncToken, "3");
    EXPECT_EQ(back->metaData->lastUpdatedTime, base::Date(1394040000.0));
    EXPECT_FALSE(back->metaData->createTime);
}

}  // namespace
