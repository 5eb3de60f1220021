/*
 * Checks how the report factory files live reports by class and cache key, hands out the same one
 * while somebody holds it, and makes a new one afterwards. The factory keeps weak references, so
 * the tests hold the returned pointers for as long as a report has to be found again. Global keys
 * are a second way in: a table maps each to a class name, and the class's report under the shared
 * cache key is the answer. Small probe report classes stand in for real ones.
 */
#include "AdvancedReports/ZKPAdvancedReportFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "base/ClassBuilder.h"

namespace {

// Atomic because the thread test asks for probe reports from several threads.
std::atomic<int> made{0};

class FactoryProbeReport : public ZKPAdvancedReport {
public:
    FactoryProbeReport() : number(++made) {}
    std::string className() const override { return "FactoryProbeReport"; }
    // Tells one instance from another even after the first is destroyed, when a new report might
    // be given the same address.
    const int number;
};

class OtherFactoryProbeReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "OtherFactoryProbeReport"; }
};

// Asks, while being made, for the shared instance of its own class.
class SelfSharingProbeReport : public ZKPAdvancedReport {
public:
    std::string className() const override { return "SelfSharingProbeReport"; }
    // Defined further down because it needs selfSharingClass, which can't be declared before this
    // class is complete.
    void setupUpstreamReports() override;
    std::shared_ptr<ZKPAdvancedReport> shared;
};

const base::Class& probeClass = base::ClassBuilder<FactoryProbeReport, ZKPAdvancedReport>("FactoryProbeReport");
const base::Class& otherClass =
    base::ClassBuilder<OtherFactoryProbeReport, ZKPAdvancedReport>("OtherFactoryProbeReport");
const base::Class& selfSharingClass =
    base::ClassBuilder<SelfSharingProbeReport, ZKPAdvancedReport>("SelfSharingProbeReport");

// Runs while reportOfClass is still making the outer report, so the same thread enters the factory
// again. A plain mutex held across this call would deadlock.
void SelfSharingProbeReport::setupUpstreamReports() {
    shared = ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(selfSharingClass,
                                                                       std::string(kCacheKey_SharedLookup), true);
}

class ZKPAdvancedReportFactoryTest : public ::testing::Test {
protected:
    // Drops the shared factory after each test, so reports filed by one test can't be found by the
    // next.
    void TearDown() override { ZKPAdvancedReportFactory::cleanup(); }
};

TEST_F(ZKPAdvancedReportFactoryTest, OneLiveReportPerClassAndCacheKeyAndANewOneAfterItIsGone) {
    auto factory = ZKPAdvancedReportFactory::sharedInstance();
    auto first = factory->reportOfClass(probeClass, "k", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cacheKey(), "k");
    EXPECT_EQ(factory->reportOfClass(probeClass, "k", true), first);
    // With false the call just looks up; it finds the live report but would not make one.
    EXPECT_EQ(factory->reportOfClass(probeClass, "k", false), first);

    // The same key under another class is another report.
    auto other = factory->reportOfClass(otherClass, "k", true);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->className(), "OtherFactoryProbeReport");

    // Read before the release below, as the object is gone afterwards.
    const int number = std::static_pointer_cast<FactoryProbeReport>(first)->number;
    first.reset();  // the factory holds it weakly
    EXPECT_EQ(factory->reportOfClass(probeClass, "k", false), nullptr);
    auto again = std::static_pointer_cast<FactoryProbeReport>(factory->reportOfClass(probeClass, "k", true));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->number, number);
    // The expired entry for the key does not stay beside its replacement.
    EXPECT_EQ(factory->weakMapLiveReportsByClass().at(&probeClass).size(), 1u);

    // Without a cache key nothing is filed: each call that may create makes a new uncached report.
    auto uncached = factory->reportOfClass(probeClass, std::nullopt, true);
    ASSERT_NE(uncached, nullptr);
    EXPECT_FALSE(uncached->cacheKey());
    // The first uncached report is still held here, so differing pointers prove a second object.
    EXPECT_NE(factory->reportOfClass(probeClass, std::nullopt, true), uncached);
    EXPECT_EQ(factory->reportOfClass(probeClass, std::nullopt, false), nullptr);

    // A class that makes no reports answers none.
    EXPECT_EQ(factory->reportOfClass(*base::Class::named(base::Class::kString), "k", true), nullptr);
}

TEST_F(ZKPAdvancedReportFactoryTest, ThreadsAskingForOneClassAndKeyShareOneInstance) {
    auto factory = ZKPAdvancedReportFactory::sharedInstance();
    // Sized before the threads start, so each writes to its own slot without a lock. The slots
    // also keep the report alive; otherwise it could expire between two calls and be made again.
    std::vector<std::shared_ptr<ZKPAdvancedReport>> got(8);
    std::vector<std::thread> threads;
    // i is captured by value because the loop changes it while the threads run.
    for (std::size_t i = 0; i < got.size(); ++i)
        threads.emplace_back([&, i] { got[i] = factory->reportOfClass(probeClass, "shared-by-threads", true); });
    for (auto& thread : threads) thread.join();
    for (const auto& report : got) EXPECT_EQ(report, got[0]);
}

TEST_F(ZKPAdvancedReportFactoryTest, AReportBeingMadeMayAskForTheSharedReportOfItsOwnClass) {
    auto report = std::static_pointer_cast<SelfSharingProbeReport>(
        ZKPAdvancedReportFactory::sharedInstance()->reportOfClass(selfSharingClass, "mine", true));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->shared, nullptr);
    EXPECT_EQ(report->shared->cacheKey(), std::string(kCacheKey_SharedLookup));
    // The shared instance sets up nothing of its own.
    EXPECT_EQ(std::static_pointer_cast<SelfSharingProbeReport>(report->shared)->shared, nullptr);
}

TEST_F(ZKPAdvancedReportFactoryTest, TheSharedKeyTable) {
    EXPECT_EQ(ZKPAdvancedReportFactory::defaultGlobalReportClassNamesByKey(),
              (ZKPAdvancedReportFactory::ClassNamesByKey{
                  {"_SHARED_ZKPCustomersReport_customerHierarchy", "ZKPCustomersReport"},
                  {"_SHARED_ZKPCustomersReport_customerLocations", "ZKPCustomersReport"},
                  {"_SHARED_ZKPAccountsReport_accountHierarchy", "ZKPAccountsReport"},
                  {"_SHARED_ZKPItemsReport_itemHierarchy", "ZKPItemsReport"},
                  {"kSharedResultKey_ItemHierarchyWithDescription", "ZKPItemsReport"},
              }));
    // This key has a constant but no entry in the table above.
    EXPECT_EQ(kSharedResultKey_SectionedItemHierarchy, "_SHARED_ZKPItemsReport_sectionedItemHierarchy");
    // The classes of the table that are not built here answer none.
    auto factory = ZKPAdvancedReportFactory::sharedInstance();
    // Names that resolve to a class are passed over, since their keys may well answer a report.
    for (const auto& [key, name] : ZKPAdvancedReportFactory::defaultGlobalReportClassNamesByKey())
        if (!base::Class::named(name)) {
            EXPECT_EQ(factory->sharedReportForGlobalKey(key), nullptr) << key;
        }
}

TEST_F(ZKPAdvancedReportFactoryTest, TheCustomerHierarchyAndLocationsKeysAnswerOneSharedInstance) {
    // The table's customer keys, answered by a stand-in class.
    ZKPAdvancedReportFactory factory({{std::string(kSharedResultKey_CustomerHierarchy), "FactoryProbeReport"},
                                      {std::string(kSharedResultKey_CustomerLocations), "FactoryProbeReport"},
                                      {std::string(kSharedResultKey_AccountHierarchy), "NoSuchReportClass"}});
    // Three entries go in, but NoSuchReportClass names no class, so that entry is left out.
    EXPECT_EQ(factory.globalReportClassesByKey().size(), 2u);
    auto hierarchy = factory.sharedReportForGlobalKey(kSharedResultKey_CustomerHierarchy);
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(hierarchy->cacheKey(), std::string(kCacheKey_SharedLookup));
    // Both keys lead to the same class and the same shared cache key, hence one instance. It is
    // found again because hierarchy still holds it.
    EXPECT_EQ(factory.sharedReportForGlobalKey(kSharedResultKey_CustomerLocations), hierarchy);
    EXPECT_EQ(factory.reportOfClass(probeClass, std::string(kCacheKey_SharedLookup), false), hierarchy);
    // Three ways to get none: a known key missing from this table, a key whose class doesn't
    // exist, and an unknown key.
    for (auto key : {kSharedResultKey_SectionedItemHierarchy, kSharedResultKey_AccountHierarchy,
                     std::string_view("unknown")})
        EXPECT_EQ(factory.sharedReportForGlobalKey(key), nullptr) << key;
}

TEST_F(ZKPAdvancedReportFactoryTest, CleanupMakesTheNextSharedInstanceANewFactory) {
    auto first = ZKPAdvancedReportFactory::sharedInstance();
    EXPECT_EQ(ZKPAdvancedReportFactory::sharedInstance(), first);
    // Held to the end on purpose: the null below then shows that the new factory knows nothing of
    // the old one's reports, not that the report expired. Holding first likewise keeps its address
    // from being reused for second.
    auto report = first->reportOfClass(probeClass, "k", true);
    ZKPAdvancedReportFactory::cleanup();
    auto second = ZKPAdvancedReportFactory::sharedInstance();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->reportOfClass(probeClass, "k", false), nullptr);
}

}  // namespace
