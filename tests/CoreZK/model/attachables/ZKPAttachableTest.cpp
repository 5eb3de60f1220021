#include "model/attachables/ZKPAttachable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/attachables/ZKPAttachableHooks.h"

TEST(ZKPAttachableTest, TheCachedFieldsAndLinksAreCopiedAndTheCacheKeyNamesIdSizeAndFile) {
    ZKPAttachable attachable;
    EXPECT_EQ(attachable.category(), "");
    EXPECT_EQ(attachable.v3EntityType(), "Attachable");
    attachable.setFileName("a.jpg");
    EXPECT_EQ(attachable.cacheKeyForType("thumbnail"), "thumbnail_a.jpg");
    attachable.setInternalId("42");
    attachable.setSize(1234);
    attachable.setThumbnailTempDownloadUri("t");
    attachable.setGeoLocation(std::make_shared<ZKPGeoLocation>(1, 2));
    auto link = std::make_shared<ZKPAttachableAssociation>();
    link->setLinkedEntityId("7");
    attachable.setAssociations(ZKPAttachable::Associations{link});
    EXPECT_EQ(attachable.cacheKeyForType(std::nullopt), "42_1234_a.jpg");
    EXPECT_EQ(attachable.cacheKeyForType("thumbnail"), "thumbnail_42_1234_a.jpg");
    EXPECT_EQ(attachable.getTempDownloadURIFromCacheForImageType("thumbnail"), "t");
    EXPECT_TRUE(attachable.temporaryDownloadUriHasExpired(""));
    EXPECT_FALSE(attachable.temporaryDownloadUriHasExpired("https://x"));

    auto copy = std::static_pointer_cast<ZKPAttachable>(attachable.copy());
    EXPECT_EQ(copy->internalId(), "42");
    EXPECT_EQ(copy->fileName(), "a.jpg");
    EXPECT_EQ(copy->size(), 1234);
    ASSERT_TRUE(copy->geoLocation() && copy->associations());
    EXPECT_NE(copy->geoLocation(), attachable.geoLocation());
    ASSERT_EQ(copy->associations()->size(), 1u);
    EXPECT_NE(copy->associations()->front(), link);
    EXPECT_EQ(copy->associations()->front()->linkedEntityId(), "7");
    EXPECT_EQ(ZKPAttachableAssociation().v3EntityType(), "AttachableRef");
}
