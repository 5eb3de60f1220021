#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/SequenceChecker.h"

class CompanyController;
class ZKPUserCompanyContext;

// The open company controllers (the subclass keeps the front one first) and their user-company contexts in
// the same order. The lists are guarded by the manager, so they may be read from any thread.
class CompaniesManager : public base::Object {
public:
    using Controllers = std::vector<std::shared_ptr<CompanyController>>;
    using Contexts = std::vector<std::shared_ptr<ZKPUserCompanyContext>>;

    std::string className() const override { return "CompaniesManager"; }

    // One instance, made on first use; a subclass answers its own with sharedInstanceOf<Subclass>().
    static std::shared_ptr<CompaniesManager> sharedInstance() { return sharedInstanceOf<CompaniesManager>(); }
    // Drops the shared instance; the next sharedInstance() makes a new one.
    static void cleanup() { cleanupOf<CompaniesManager>(); }

    CompaniesManager() = default;

    std::size_t count() const;
    // Throws InternalInconsistency "Index out of bounds!" past the end.
    std::shared_ptr<CompanyController> objectAtIndex(std::size_t index) const;
    void addController(const std::shared_ptr<CompanyController>& controller);
    // Removes the controller and every occurrence of its context; nothing for a controller not in the list.
    void removeController(const std::shared_ptr<CompanyController>& controller);
    std::shared_ptr<CompanyController> companyControllerForContext(
        const std::shared_ptr<ZKPUserCompanyContext>& context) const;
    // The first context whose stringId is "<auth id>/<realm id>".
    std::shared_ptr<ZKPUserCompanyContext> userCompanyContextForAuthId(
        const std::optional<std::string>& authId, const std::optional<std::string>& realmId) const;

    Controllers companyControllers() const;
    void setCompanyControllers(Controllers controllers);
    Contexts userCompanyContexts() const;
    void setUserCompanyContexts(Contexts contexts);

protected:
    template <class T>
    struct Shared {
        static inline base::Mutex lock;
        static inline std::shared_ptr<T> instance;
    };
    template <class T>
    static std::shared_ptr<T> sharedInstanceOf() {
        std::lock_guard guard(Shared<T>::lock);
        if (!Shared<T>::instance) Shared<T>::instance = std::make_shared<T>();
        return Shared<T>::instance;
    }
    template <class T>
    static void cleanupOf() {
        std::shared_ptr<T> dropped;
        std::lock_guard guard(Shared<T>::lock);
        dropped = std::move(Shared<T>::instance);
    }

private:
    mutable base::Mutex mutex_;  // the two lists
    Controllers companyControllers_;
    Contexts userCompanyContexts_;
};
