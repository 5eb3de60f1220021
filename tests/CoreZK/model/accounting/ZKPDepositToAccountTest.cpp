/*
 * Checks the type name, XML element, description and JSON body of a deposit account that has only
 * an id.
 */
#include "model/accounting/ZKPDepositToAccount.h"

#include <gtest/gtest.h>

#include "xml/ZKPObjectXMLMapping.h"

TEST(ZKPDepositToAccountTest, KnownByItsIdAlone) {
    EXPECT_EQ(ZKPEntityBase::entityTypeOf<ZKPDepositToAccount>(), "depositToAccount");
    EXPECT_EQ(getXMLElementName(ZKPDepositToAccount::runtimeClass), "depositToAccount");
    auto account = ZKPEntityBase::hollowInstanceWithId<ZKPDepositToAccount>("88");
    ASSERT_NE(account, nullptr);
    // The class adds its own frame around the base description and no fields of its own.
    EXPECT_EQ(account->description(), "<#ZKPDepositToAccount " + account->ZKPEntityBase::description() + "; >");
    EXPECT_EQ(account->toV3Dictionary(), (base::Dictionary{{"Id", "88"}, {"sparse", false}}));
}
