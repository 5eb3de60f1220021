#include "framework_extensions/ManagedObject+ZKPManagedObjectExtensions.h"

#include <gtest/gtest.h>

#include "base/Error.h"
#include "base/ManagedObjectContext.h"

namespace {

class ManagedObjectExtensions : public ::testing::Test {
protected:
    std::shared_ptr<base::ManagedObjectContext> context = std::make_shared<base::ManagedObjectContext>();
    std::shared_ptr<const base::EntityDescription> vendor =
        std::make_shared<base::EntityDescription>("Vendor", std::vector<std::string>{"name"}, std::vector<std::string>{});
    std::shared_ptr<const base::EntityDescription> bill = std::make_shared<base::EntityDescription>(
        "Bill", std::vector<std::string>{"id", "amount"}, std::vector<std::string>{"vendor", "lines"});

    std::shared_ptr<base::ManagedObject> makeBill(std::string id) {
        auto supplier = context->insertNewObject(vendor);
        supplier->setValue("Acme", "name");
        auto object = context->insertNewObject(bill);
        object->setValue(std::move(id), "id");
        object->setValue(base::Decimal::fromString("12.50"), "amount");
        object->setValue(supplier, "vendor");
        object->setValue(base::Array{base::Value(context->insertNewObject(vendor))}, "lines");
        return object;
    }
};

TEST_F(ManagedObjectExtensions, CloneCopiesAttributesAndSharesRelationshipTargets) {
    auto original = makeBill("B-1");
    auto clone = cloneObject(*original);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, original);
    EXPECT_EQ(clone->managedObjectContext(), context);
    EXPECT_EQ(clone->entity(), bill);
    for (const std::string& name : bill->propertyNames()) EXPECT_EQ(clone->value(name), original->value(name)) << name;
    EXPECT_EQ(clone->value("vendor").asObject(), original->value("vendor").asObject());
    EXPECT_EQ(context->registeredObjects().back(), clone);

    // The clone is a separate object.
    clone->setValue("B-2", "id");
    EXPECT_EQ(original->value("id").stringValue(), "B-1");
}

TEST_F(ManagedObjectExtensions, CopyNeedsTheSourcesPropertiesOnTheTarget) {
    auto original = makeBill("B-1");
    auto other = context->insertNewObject(vendor);
    EXPECT_THROW(copyPropertiesTo(*original, *other), base::InternalInconsistency);
}

TEST_F(ManagedObjectExtensions, CloneCollectionAndFixedNames) {
    auto a = makeBill("A");
    auto b = makeBill("B");
    const auto clones = cloneCollection({a, b, a});
    ASSERT_EQ(clones.size(), 2u);
    EXPECT_EQ(clones[0]->value("id").stringValue(), "A");
    EXPECT_EQ(clones[1]->value("id").stringValue(), "B");
    EXPECT_EQ(getUniqueIdPropertyName(*a), "id");
    EXPECT_EQ(getExistingElementsQueryName(*a), "unknownQuery");
}

TEST(ManagedObjectExtensionsWithoutContext, CloneGivesNothing) {
    auto entity = std::make_shared<base::EntityDescription>("Note", std::vector<std::string>{"text"},
                                                            std::vector<std::string>{});
    std::shared_ptr<base::ManagedObject> orphan;
    {
        auto context = std::make_shared<base::ManagedObjectContext>();
        orphan = context->insertNewObject(entity);
    }
    EXPECT_EQ(cloneObject(*orphan), nullptr);
}

}  // namespace
