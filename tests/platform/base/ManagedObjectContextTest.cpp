/*
 * Checks that an object inserted into a context is registered there and accepts just the property
 * names of its entity, which joins its two lists in order.
 */
#include "base/ManagedObjectContext.h"

#include <gtest/gtest.h>

#include "base/Error.h"

namespace {

TEST(ManagedObjectContext, ObjectsHoldTheirEntitysPropertiesOnly) {
    auto context = std::make_shared<base::ManagedObjectContext>();
    auto entity = std::make_shared<base::EntityDescription>("Item", std::vector<std::string>{"name", "price"},
                                                            std::vector<std::string>{"account"});
    EXPECT_EQ(entity->propertyNames(), (std::vector<std::string>{"name", "price", "account"}));

    auto item = context->insertNewObject(entity);
    EXPECT_EQ(item->managedObjectContext(), context);
    EXPECT_EQ(context->registeredObjects(), std::vector{item});
    // A declared property reads as null until it is set.
    EXPECT_TRUE(item->value("name").isNull());
    item->setValue("Widget", "name");
    EXPECT_EQ(item->value("name").stringValue(), "Widget");
    // An undeclared name throws on writing and on reading, so it cannot pass for an unset value.
    EXPECT_THROW(item->setValue(1, "colour"), base::InternalInconsistency);
    EXPECT_THROW((void)item->value("colour"), base::InternalInconsistency);
}

}  // namespace
