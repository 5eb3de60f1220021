#include "oauth/OAuthRealmInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ZKPAppContext.h"
#include "base/Archiver.h"
#include "base/Unarchiver.h"

namespace {

std::shared_ptr<OAuthMobileApp> app(std::optional<std::string> name, std::string instance = "i1") {
    auto made = std::make_shared<OAuthMobileApp>();
    made->setName(std::move(name));
    made->setAppInstanceId(std::move(instance));
    made->setStatus("SUBSCRIBED");
    made->setBaseUri("https://c1.example.com/");
    made->setEntitlements(OAuthMobileApp::Entitlements{});
    made->setRoles(OAuthMobileApp::Roles{});
    return made;
}

std::shared_ptr<OAuthRealmInfo> realm(OAuthRealmInfo::Apps apps, std::string id = "1", std::string name = "One") {
    auto made = std::make_shared<OAuthRealmInfo>();
    made->setId(std::move(id));
    made->setName(std::move(name));
    made->replaceApps(std::move(apps));
    return made;
}

TEST(OAuthMobileApp, PredicatesAndConfigPathByName) {
    struct Case {
        std::optional<std::string> name;
        bool zkp, zkw, demo, accounting;
        std::optional<std::string> configPath;
    };
    for (const Case& c : {Case{"zkp", true, false, false, true, "zkl"}, Case{"zkw", false, true, false, true, "zkw"},
                          Case{"zkp_demo", false, false, true, true, "zkl"},
                          Case{"payroll", false, false, false, false, std::nullopt},
                          Case{std::nullopt, false, false, false, false, std::nullopt}}) {
        SCOPED_TRACE(c.name.value_or("(none)"));
        auto a = app(c.name);
        EXPECT_EQ(a->isZkp(), c.zkp);
        EXPECT_EQ(a->isZkw(), c.zkw);
        EXPECT_EQ(a->isDemo(), c.demo);
        EXPECT_EQ(a->isAccountingApp(), c.accounting);
        EXPECT_EQ(a->configPath(), c.configPath);
    }
    struct Use {
        const char* name;
        bool sync, sample, valid;
    };
    for (const Use& u : {Use{"zkp", true, false, true}, Use{"zkp", false, false, false}, Use{"zkp", true, true, false},
                         Use{"zkw", false, true, true}}) {
        auto a = app(std::string(u.name));
        a->setIsSyncEnabled(u.sync);
        a->setIsSampleFile(u.sample);
        EXPECT_EQ(a->isValidForUse(), u.valid) << u.name << u.sync << u.sample;
    }
}

TEST(OAuthMobileApp, EqualityAndHash) {
    auto base = app("zkw");
    auto same = app("zkw");
    EXPECT_TRUE(base->isEqual(*same));
    EXPECT_EQ(base->hash(), same->hash());

    const std::vector<std::pair<const char*, std::function<void(OAuthMobileApp&)>>> changes = {
        {"name", [](OAuthMobileApp& a) { a.setName("zkp"); }},
        {"instance", [](OAuthMobileApp& a) { a.setAppInstanceId("i2"); }},
        {"status", [](OAuthMobileApp& a) { a.setStatus(std::nullopt); }},
        {"base URI absent", [](OAuthMobileApp& a) { a.setBaseUri(std::nullopt); }},
        {"account on one side", [](OAuthMobileApp& a) { a.setAccountId("acc"); }},
        {"sync flag", [](OAuthMobileApp& a) { a.setIsSyncEnabled(true); }},
        {"sample flag", [](OAuthMobileApp& a) { a.setIsSampleFile(true); }},
        {"roles absent", [](OAuthMobileApp& a) { a.setRoles(std::nullopt); }},
    };
    for (const auto& [what, change] : changes) {
        auto other = app("zkw");
        change(*other);
        EXPECT_FALSE(base->isEqual(*other)) << what;
        EXPECT_FALSE(other->isEqual(*base)) << what;
    }
    // Entitlement and role lists are compared item by item; an absent list never matches.
    auto withList = [](std::vector<std::pair<std::string, std::string>> items) {
        auto a = app("zkw");
        OAuthMobileApp::Entitlements list;
        for (auto& [name, value] : items) {
            auto e = std::make_shared<OAuthEntitlement>();
            e->setName(name);
            e->setValue(value);
            list.push_back(e);
        }
        a->setEntitlements(std::move(list));
        a->setRoles(OAuthMobileApp::Roles{});
        return a;
    };
    EXPECT_TRUE(base->isEqual(*withList({})));
    EXPECT_TRUE(withList({{"role", "admin"}})->isEqual(*withList({{"role", "admin"}})));
    EXPECT_EQ(withList({{"role", "admin"}})->hash(), withList({{"role", "admin"}})->hash());
    EXPECT_FALSE(withList({{"role", "admin"}})->isEqual(*withList({{"role", "user"}})));
    EXPECT_FALSE(withList({{"role", "admin"}})->isEqual(*withList({})));
}

TEST(OAuthRealmInfo, ServiceAndLookups) {
    auto zkpA = app("zkp", "A");
    auto zkpB = app("zkp", "B");
    auto zkw = app("zkw");
    auto demo = app("zkp_demo");
    auto payroll = app("payroll");

    EXPECT_EQ(realm({zkpA, zkpB, zkw})->service(), zkw);
    EXPECT_EQ(realm({zkpA, zkpB})->service(), zkpB);
    EXPECT_EQ(realm({zkpA, zkpB})->serviceName(), "zkl");
    EXPECT_EQ(realm({zkw})->serviceName(), "zkw");
    EXPECT_EQ(realm({payroll, demo})->service(), nullptr);
    EXPECT_EQ(realm({payroll, demo})->serviceName(), std::nullopt);

    auto mixed = realm({payroll, zkpA, demo, zkw, zkpB});
    EXPECT_EQ(mixed->getFirstApp(), payroll);
    EXPECT_EQ(mixed->getAccountingApp(), zkpA);
    EXPECT_EQ(mixed->getAllAccountingApps(), (OAuthRealmInfo::Apps{zkpA, demo, zkw, zkpB}));
    EXPECT_EQ(mixed->getAllAccountingAppsMatchingName("zkp"), (OAuthRealmInfo::Apps{zkpA, zkpB}));
    EXPECT_EQ(mixed->getAccountingAppMatchingName("zkw"), zkw);
    EXPECT_EQ(mixed->getAccountingAppMatchingName("payroll"), nullptr);
    EXPECT_EQ(mixed->getAccountingAppNotMatchingName("zkp"), demo);
    EXPECT_EQ(mixed->getAppWithName("payroll"), payroll);
    EXPECT_EQ(mixed->getAppWithName("none"), nullptr);
    EXPECT_EQ(realm({})->getFirstApp(), nullptr);
    zkpA->setIsSyncEnabled(true);
    EXPECT_EQ(mixed->usableAccountingApps(), (OAuthRealmInfo::Apps{zkpA, demo, zkw}));
}

TEST(OAuthRealmInfo, PlatformIsThatOfTheCurrentCompany) {
    ZKPAppContext::cleanup();
    auto other = realm({app("zkp")}, "2");
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm({app("zkw")}));
    EXPECT_TRUE(other->isPlatformZKW());
    ZKPAppContext::sharedInstance()->setCurrentRealm(realm({app("zkp")}));
    EXPECT_FALSE(realm({app("zkw")}, "3")->isPlatformZKW());
    ZKPAppContext::cleanup();
}

TEST(OAuthRealmInfo, EqualityHashAndCopy) {
    auto one = realm({app("zkw")});
    EXPECT_TRUE(one->isEqual(*realm({app("zkw")})));
    EXPECT_EQ(one->hash(), realm({app("zkw")})->hash());
    EXPECT_FALSE(one->isEqual(*realm({app("zkp")})));
    EXPECT_FALSE(one->isEqual(*realm({app("zkw")}, "2")));
    EXPECT_FALSE(one->isEqual(*realm({app("zkw")}, "1", "Other")));
    auto noApps = std::make_shared<OAuthRealmInfo>();
    noApps->setId("1");
    noApps->setName("One");
    auto alsoNoApps = std::make_shared<OAuthRealmInfo>(*noApps);
    EXPECT_FALSE(noApps->isEqual(*alsoNoApps));  // absent app lists never match
    EXPECT_FALSE(one->isEqual(*app("zkw")));

    one->setBaseURI("https://c1.example.com/");
    one->setSubscriptionStatus("TRIAL");
    auto copied = one->copyRealm();
    EXPECT_NE(copied, one);
    EXPECT_EQ(copied->id(), "1");
    EXPECT_EQ(copied->name(), "One");
    EXPECT_EQ(copied->apps(), one->apps());
    EXPECT_EQ(copied->baseURI(), std::nullopt);
    EXPECT_EQ(copied->subscriptionStatus(), std::nullopt);
    EXPECT_TRUE(copied->isEqual(*one));
}

TEST(OAuthRealmInfo, ArchiveKeepsTheFourTextsAndNoApps) {
    auto one = realm({app("zkw")});
    one->setBaseURI("https://c1.example.com/");
    one->setSubscriptionStatus("TRIAL");
    auto data = base::Archiver::archivedData(base::Value(std::static_pointer_cast<base::Object>(one)));
    ASSERT_TRUE(data);
    auto back = base::Unarchiver::unarchivedObjectOfClass<OAuthRealmInfo>(*data);
    ASSERT_TRUE(back && *back);
    EXPECT_EQ((*back)->id(), "1");
    EXPECT_EQ((*back)->name(), "One");
    EXPECT_EQ((*back)->baseURI(), "https://c1.example.com/");
    EXPECT_EQ((*back)->subscriptionStatus(), "TRIAL");
    EXPECT_FALSE((*back)->hasApps());
}

}  // namespace
