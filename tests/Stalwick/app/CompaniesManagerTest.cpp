/*
 * Checks the list that pairs company controllers with their user contexts, and the shared instance
 * of the manager. Controllers are added and removed, and the contexts must follow in the same
 * order. Lookups by user and realm go through the contexts, whose answers come from the one
 * application context that the base fixture renews for every test.
 */
#include <gtest/gtest.h>

#include "AppContextTestSupport.h"
#include "app/CompaniesManager.h"
#include "app/CompanyController.h"
#include "app/ZKPUserCompanyContext.h"
#include "base/Error.h"

namespace {

class CompaniesManagerTest : public apptest::AppContextTest {};

TEST_F(CompaniesManagerTest, ControllersAndTheirContextsInOneOrder) {
    CompaniesManager manager;
    auto first = CompanyController::make();
    auto second = CompanyController::make();
    manager.addController(first);
    manager.addController(second);
    ASSERT_EQ(manager.count(), 2u);
    EXPECT_EQ(manager.objectAtIndex(1), second);
    EXPECT_EQ(manager.userCompanyContexts(),
              (CompaniesManager::Contexts{first->userCompanyContext(), second->userCompanyContext()}));
    EXPECT_EQ(manager.companyControllerForContext(second->userCompanyContext()), second);
    // A context that belongs to no listed controller gives null, not an exception, unlike an index
    // that is out of range.
    EXPECT_EQ(manager.companyControllerForContext(std::make_shared<ZKPUserCompanyContext>()), nullptr);
    // EXPECT_THROW checks the type alone. The inner catch compares the text and throws again, so
    // that the outer check still sees the exception. With two controllers, 2 is the first index
    // out of range.
    EXPECT_THROW(
        {
            try {
                (void)manager.objectAtIndex(2);
            } catch (const base::InternalInconsistency& e) {
                EXPECT_STREQ(e.what(), "Index out of bounds!");
                throw;
            }
        },
        base::InternalInconsistency);

    // A controller that is not in the list changes nothing.
    manager.removeController(CompanyController::make());
    EXPECT_EQ(manager.count(), 2u);

    manager.removeController(first);
    // Both lists are compared, since a removal that shortened just one would pair the remaining
    // controller with the wrong context.
    EXPECT_EQ(manager.companyControllers(), CompaniesManager::Controllers{second});
    EXPECT_EQ(manager.userCompanyContexts(), CompaniesManager::Contexts{second->userCompanyContext()});
}

TEST_F(CompaniesManagerTest, EveryContextReportsTheCurrentUserAndRealm) {
    CompaniesManager manager;
    auto first = CompanyController::make();
    auto second = CompanyController::make();
    manager.addController(first);
    manager.addController(second);
    // User and realm are set on the shared application context after both controllers were added,
    // so the contexts cannot have copied them when they were made.
    context()->setCurrentAuthId("auth-1");
    context()->setCurrentRealm(apptest::makeRealm("123", "Acme"));
    // Both contexts match "auth-1" and "123", so the earliest one added wins.
    EXPECT_EQ(manager.userCompanyContextForAuthId("auth-1", "123"), first->userCompanyContext());
    EXPECT_EQ(manager.userCompanyContextForAuthId("auth-1", "124"), nullptr);
}

TEST_F(CompaniesManagerTest, SharedInstances) {
    // A derived manager gets its own shared instance by naming its type to the protected-style
    // helpers sharedInstanceOf and cleanupOf.
    struct DesktopManager : CompaniesManager {
        static std::shared_ptr<DesktopManager> sharedInstance() { return sharedInstanceOf<DesktopManager>(); }
        static void cleanup() { cleanupOf<DesktopManager>(); }
    };
    auto shared = CompaniesManager::sharedInstance();
    EXPECT_EQ(CompaniesManager::sharedInstance(), shared);
    auto desktop = DesktopManager::sharedInstance();
    EXPECT_EQ(DesktopManager::sharedInstance(), desktop);
    CompaniesManager::cleanup();
    // The local pointer still keeps the old manager alive, so the new one cannot land at the same
    // address and the comparison is reliable.
    EXPECT_NE(CompaniesManager::sharedInstance(), shared);
    DesktopManager::cleanup();
    // The comparison above created another shared manager, so the base class needs a second
    // cleanup.
    CompaniesManager::cleanup();
}

}  // namespace
