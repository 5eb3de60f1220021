#include "model/attachables/ZKPAttachable.h"

#include <gtest/gtest.h>

#include "CoreZK/support/FakeAttachable.h"
#include "CoreZK/support/TransactionModelHarness.h"

using accountingtest::FakeAttachable;
using accountingtest::TransactionModelHarness;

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
