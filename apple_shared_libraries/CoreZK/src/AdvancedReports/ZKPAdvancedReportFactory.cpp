/*
 * Hands out reports so that callers naming the same class and cache key get the same object for as
 * long as somebody holds it. The process-wide factory sits behind one mutex. Inside a factory, a
 * key table fixed at construction leads a shared key to reportOfClass, which searches a map of
 * weak references before it makes, initialises and files a report. That map keeps no report alive,
 * so callers must hold what they receive.
 */
#include "AdvancedReports/ZKPAdvancedReportFactory.h"

#include <mutex>

#include "AdvancedReports/ZKPAdvancedReport.h"
#include "base/ObjectLock.h"

namespace {
std::mutex sharedMutex;
std::shared_ptr<ZKPAdvancedReportFactory> sharedFactory;

ZKPAdvancedReportFactory::ClassesByKey resolveClasses(const ZKPAdvancedReportFactory::ClassNamesByKey& names) {
    ZKPAdvancedReportFactory::ClassesByKey classes;
    for (const auto& [key, name] : names)
        if (const auto* klass = base::Class::named(name); klass && klass->canMakeInstances())
            classes.emplace(key, klass);
    return classes;
}
}  // namespace

std::shared_ptr<ZKPAdvancedReportFactory> ZKPAdvancedReportFactory::sharedInstance() {
    std::lock_guard lock(sharedMutex);
    if (!sharedFactory) sharedFactory = std::make_shared<ZKPAdvancedReportFactory>();
    return sharedFactory;
}

void ZKPAdvancedReportFactory::cleanup() {
    // Declared before the lock and so destroyed after it: if this was the last reference, the
    // factory's destructor runs with sharedMutex already released.
    std::shared_ptr<ZKPAdvancedReportFactory> dropped;
    std::lock_guard lock(sharedMutex);
    dropped = std::move(sharedFactory);
}

const ZKPAdvancedReportFactory::ClassNamesByKey& ZKPAdvancedReportFactory::defaultGlobalReportClassNamesByKey() {
    // Allocated once and never deleted, so the returned reference stays valid even while other
    // statics are destroyed at exit.
    static const ClassNamesByKey* const names = new ClassNamesByKey{
        {std::string(kSharedResultKey_CustomerHierarchy), "ZKPCustomersReport"},
        {std::string(kSharedResultKey_CustomerLocations), "ZKPCustomersReport"},
        {std::string(kSharedResultKey_AccountHierarchy), "ZKPAccountsReport"},
        {std::string(kSharedResultKey_ItemHierarchy), "ZKPItemsReport"},
        {std::string(kSharedResultKey_ItemHierarchyWithDescription), "ZKPItemsReport"},
    };
    return *names;
}

ZKPAdvancedReportFactory::ZKPAdvancedReportFactory(const ClassNamesByKey& classNamesByKey)
    : globalReportClassesByKey_(resolveClasses(classNamesByKey)) {}

std::shared_ptr<ZKPAdvancedReport> ZKPAdvancedReportFactory::reportOfClass(const base::Class& reportClass,
                                                                          std::optional<std::string> cacheKey,
                                                                          bool createIfNecessary) {
    // The class lock makes one class's look-up-or-create atomic; it is re-entrant, since a new report's
    // setupUpstreamReports may ask for a report of its own class. Then the factory lock, for the maps only.
    base::ObjectLock classLock(&reportClass);
    std::shared_ptr<ZKPAdvancedReport> report;
    if (cacheKey) {
        std::lock_guard lock(lock_);
        auto& live = weakMapLiveReportsByClass_[&reportClass];
        // An entry whose report has died locks to null, and the code goes on as if there were no
        // entry.
        if (auto found = live.find(*cacheKey); found != live.end()) report = found->second.lock();
    }
    if (report || !createIfNecessary) return report;
    report = std::dynamic_pointer_cast<ZKPAdvancedReport>(reportClass.makeInstance());
    if (!report) return nullptr;
    ZKPAdvancedReport::initWithCacheKey(report, cacheKey);
    if (cacheKey) {
        std::lock_guard lock(lock_);
        auto& live = weakMapLiveReportsByClass_[&reportClass];
        // Expired entries are swept only here, for this class, so between filings the map may
        // still hold dead references.
        std::erase_if(live, [](const auto& entry) { return entry.second.expired(); });
        live.insert_or_assign(*cacheKey, report);
    }
    return report;
}

std::shared_ptr<ZKPAdvancedReport> ZKPAdvancedReportFactory::sharedReportForGlobalKey(std::string_view sharedKey) {
    auto found = globalReportClassesByKey_.find(sharedKey);
    if (found == globalReportClassesByKey_.end()) return nullptr;
    // With one cache key for all shared lookups, the class alone picks the instance: both item
    // hierarchy keys lead to the same ZKPItemsReport.
    return reportOfClass(*found->second, std::string(kCacheKey_SharedLookup), true);
}

ZKPAdvancedReportFactory::LiveReports ZKPAdvancedReportFactory::weakMapLiveReportsByClass() const {
    std::lock_guard lock(lock_);
    return weakMapLiveReportsByClass_;
}
