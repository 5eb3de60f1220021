#include "model/attachables/ZKPAttachable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CoreZK/support/FakeAttachable.h"
#include "CoreZK/support/TransactionModelHarness.h"
#include "model/attachables/ZKPAttachableHooks.h"

using accountingtest::FakeAttachable;
using accountingtest::TransactionModelHarness;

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

namespace {

using Text = std::optional<std::string>;

FakeAttachable attachable(Text name, Text category, Text contentType) {
    FakeAttachable made;
    made.name = std::move(name);
    made.setCategory(std::move(category));
    made.setContentType(std::move(contentType));
    return made;
}

}  // namespace

TEST(ZKPAttachableTest, ImagesByCategoryElseByContentType) {
    const struct {
        Text category, contentType;
        bool image;
    } cases[] = {
        {"Image", "application/pdf", true}, {"Receipt", std::nullopt, true}, {"Document", "image/png", false},
        {std::nullopt, "image/jpeg", true}, {"", "image/png", true},         {std::nullopt, "image/gif", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachable("a", c.category, c.contentType).isImageAttachable(), c.image)
            << c.category.value_or("-") << " " << c.contentType.value_or("-");
}

TEST(ZKPAttachableTest, SignedPDFByNamePrefixAndContentType) {
    TransactionModelHarness harness;
    const struct {
        Text name, contentType;
        bool signedPDF;
    } cases[] = {
        {"Signed Transaction 1001.pdf", "application/pdf", true},
        {"SIGNED TRANSACTION.pdf", "application/pdf", true},
        {"Signed Transaction.png", "image/png", false},
        {"Invoice 1001.pdf", "application/pdf", false},
        {"", "application/pdf", false},
        {std::nullopt, "application/pdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachable(c.name, "Document", c.contentType).isSignedPDF(), c.signedPDF) << c.name.value_or("-");
}
