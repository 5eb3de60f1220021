/*
 * Exercises named references to list entities, whose external id behaves differently under the V2
 * and V3 data services. The version lives in a shared configuration object, so a reference changes
 * its answers when the version is switched, without being touched itself. The archive test relies
 * on this by writing under V2 and reading the same bytes under both versions.
 */
#include "model/accounting/ZKPListEntityRef.h"

#include <gtest/gtest.h>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"
#include "config/ZKPAppConfig.h"
#include "model/accounting/ZKPContactRef.h"
#include "model/accounting/ZKPCustomerRef.h"
#include "model/accounting/ZKPJobRef.h"
#include "model/accounting/ZKPTermsRef.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace {

class ZKPListEntityRefTest : public ::testing::Test {
protected:
    // The version is set on a shared instance, so without this reset one test's choice would carry
    // over into the next.
    void TearDown() override { ZKPAppConfig::cleanup(); }
    static void useDataServices(const char* version) { ZKPAppConfig::sharedInstance()->setDefaultCDMVersion(version); }
};

}  // namespace

TEST_F(ZKPListEntityRefTest, ExternalIdIsAnAliasOnlyWithV3DataServices) {
    ZKPListEntityRef ref;
    useDataServices("V3");
    ref.setInternalId("1");
    EXPECT_EQ(ref.externalId(), "1");
    ref.setExternalId("2");
    EXPECT_EQ(ref.internalId(), "2");

    useDataServices("V2");  // asked on every access
    EXPECT_EQ(ref.externalId(), std::nullopt);
    // Under V2 the external id has a slot of its own, so the internal id stays "2". Back under V3
    // the getter answers the internal id again and "v2-9" no longer shows.
    ref.setExternalId("v2-9");
    EXPECT_EQ(ref.internalId(), "2");
    EXPECT_EQ(ref.externalId(), "v2-9");
    useDataServices("V3");
    EXPECT_EQ(ref.externalId(), "2");
}

TEST_F(ZKPListEntityRefTest, ArchiveAndCopyKeepTheThreeValues) {
    useDataServices("V2");
    auto job = std::make_shared<ZKPJobRef>();
    job->setInternalId("10");
    job->setExternalId("v2-10");
    job->setName("Kitchen");

    auto copied = std::dynamic_pointer_cast<ZKPListEntityRef>(job->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->objectClass(), &ZKPListEntityRef::runtimeClass);  // the plain reference copy
    EXPECT_EQ(copied->internalId(), "10");
    EXPECT_EQ(copied->externalId(), "v2-10");
    EXPECT_EQ(copied->name(), "Kitchen");

    auto data = base::Archiver::archivedData(base::Value(job));
    ASSERT_TRUE(data.has_value());
    // The archive keeps the class, unlike copy(), which turns a job reference into a plain one.
    auto decoded = base::Unarchiver::unarchivedObjectOfClass<ZKPJobRef>(*data);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ((*decoded)->internalId(), "10");
    EXPECT_EQ((*decoded)->externalId(), "v2-10");
    EXPECT_EQ((*decoded)->name(), "Kitchen");

    useDataServices("V3");  // a decoded external id lands in the internal id
    // The bytes hold both "10" and "v2-10". Under V3 the external value replaces the internal one,
    // so "10" is lost on reading.
    auto v3 = base::Unarchiver::unarchivedObjectOfClass<ZKPJobRef>(*data);
    ASSERT_TRUE(v3.has_value());
    EXPECT_EQ((*v3)->internalId(), "v2-10");
}

TEST_F(ZKPListEntityRefTest, ElementNames) {
    EXPECT_EQ(getXMLElementName(ZKPListEntityRef::runtimeClass), "listEntityRef");
    EXPECT_EQ(getXMLElementName(ZKPContactRef::runtimeClass), "contactRef");
    EXPECT_EQ(getXMLElementName(ZKPCustomerRef::runtimeClass), "customer");
    EXPECT_EQ(getXMLElementName(ZKPJobRef::runtimeClass), "parentJob");
    EXPECT_EQ(getXMLElementName(ZKPTermsRef::runtimeClass), "terms");
    ZKPListEntityRef ref;
    ref.setName("Net 30");
    // With V3 the external id follows the internal one, so leaving the internal id unset makes
    // both print as (null).
    useDataServices("V3");
    EXPECT_EQ(ref.description(), "<#ZKPListEntityRef internalId=(null); externalId=(null); name=Net 30>");
}
