/*
 * Follows the web container through opening, loading routes, timing out, refreshing, switching
 * company and teardown. Most tests open a container, give it a route and start it with goToPage(),
 * then read the overlay, the tracker, the cache recorder and the service's request counts. Two
 * kinds of waiting are kept apart: waitForLoad() lets a reply arrive, while base::Clock::advance()
 * moves the timers without real delay. A container treats a page as ready once zkwPageIsReady() is
 * called, and that decides whether a route is opened inside the page or loaded anew.
 */
#include "zkw/ZKWWebViewController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Stalwick/utilities/LogCapture.h"
#include "base/UserDefaults.h"
#include "net/URLError.h"
#include "uiNavigation/OpenZKWNavigationCommand.h"
#include "webContainerTestSupport.h"
#include "zkw/ZKWStatusViewController.h"

namespace {

using zkwtest::WebContainerTest;

class ZKWWebViewControllerTest : public WebContainerTest {
protected:
    // A container that has loaded the home page, which the page then reported ready.
    std::shared_ptr<ZKWWebViewController> readyOnHome() {
        auto container = openContainer();
        // The route has to be set before goToPage(), and the ready report must follow the finished
        // load.
        container->restoreSavedNavCommand(route("homepage"));
        EXPECT_TRUE(container->goToPage());
        waitForLoad(*container);
        container->zkwPageIsReady();
        return container;
    }
    // r of the container's retry formula for the next draws of a source seeded with `seed`.
    static std::vector<float> fractions(std::uint64_t seed, int count) {
        // Draws the numbers ahead of the container and then seeds again, so that the container
        // gets the same ones. This holds as long as nothing else draws in between.
        base::Clock::seedRandom(seed);
        std::vector<float> made;
        // Maps the low 32 bits to a fraction from 0 to 1: 1073741824 gives 0.5. The end value 1 is
        // possible, because 2147483646 rounds up to 2147483648 as a float.
        for (int i = 0; i < count; ++i)
            made.push_back(static_cast<float>(static_cast<std::uint32_t>(base::Clock::randomBits()) % 2147483647u) * 0x1p-31f);
        base::Clock::seedRandom(seed);
        return made;
    }
};

TEST_F(ZKWWebViewControllerTest, SetUpFollowsTheSessionState) {
    // Being offline wins over the missing session in the first case: code 1 without a spinner.
    // Online but not hydrated gives code 8 with the spinner.
    struct Case {
        bool online;
        bool hydrated;
        bool shown;
        bool spinning;
        std::int64_t code;
    } cases[] = {{false, false, true, false, 1}, {true, true, false, false, 0}, {true, false, true, true, 8}};
    for (const auto& c : cases) {
        // Both states are set before the container is opened, since its set-up reads them.
        company->setOnline(c.online);
        auth->hydrated = c.hydrated;
        auto container = openContainer();
        const auto& overlay = *container->statusViewController();
        EXPECT_EQ(!overlay.isViewHidden(), c.shown) << c.code;
        EXPECT_EQ(overlay.activityIndicator()->isAnimating(), c.spinning) << c.code;
        EXPECT_EQ(overlay.currentStatusCode(), c.code);
        EXPECT_EQ(container->contentType(), "");
        EXPECT_EQ(container->pageLoadTimeoutInterval(), 40);
        // The cast yields the address of the delegate base inside the container, which can differ
        // from the address of the container itself.
        EXPECT_EQ(container->webView()->policyDelegate().get(), static_cast<web::PolicyDelegate*>(container.get()));
        EXPECT_TRUE(container->webView()->customUserAgent()->find("TavrikEmbedded") != std::string::npos);
        EXPECT_EQ(container->server()->bridge()->callbackPath(), "ZKW_EMBEDDED_CALLBACKS");
        EXPECT_TRUE(overlay.statusView()->isDescendantOf(*container->containerView()));
    }
    // The cache path is reset before loading is announced. The list spans all three containers, so
    // these entries are the first one's.
    EXPECT_EQ(cache->calls.front(), "resetCachePath");
    EXPECT_EQ(cache->calls[1], "appIsLoading YES");
}

TEST_F(ZKWWebViewControllerTest, TimeOutsRetryTwiceWithRandomisedTimeOutsThenOfferRetry) {
    auto container = openContainer();
    container->restoreSavedNavCommand(route("clients"));  // a page that never reports ready
    // One fraction for each of the two retries; it is used for both the longer time-out and the
    // back-off.
    const auto r = fractions(4711, 2);
    ASSERT_TRUE(container->goToPage());
    // The container's timer runs one second longer than the request's own 40 seconds.
    EXPECT_EQ(timeoutIn(*container), 41);
    waitForLoad(*container);
    EXPECT_EQ(requestTimeout(*container), 40);
    EXPECT_EQ(requestsTo("/app/clients"), 1u);

    const auto& overlay = *container->statusViewController();
    for (int retry = 1; retry <= 2; ++retry) {
        const float fraction = r[static_cast<std::size_t>(retry - 1)];
        // Stops just short of the deadline, so the next step shows that the timer fires at that
        // moment and not earlier.
        base::Clock::advance(timeoutIn(*container) - 0.01);
        EXPECT_EQ(container->pageLoadRetryCount(), retry - 1);
        base::Clock::advance(0.01);
        // With a fraction of 0.5 the first retry gets 20 + 40 + 40 = 100 seconds and the second 20
        // + 80 + 40 = 140. The bounds below are the results for the fractions 0 and 1.
        const int expected = static_cast<int>(std::ceil(40 * fraction + 40 * retry + 40));
        EXPECT_EQ(container->pageLoadRetryCount(), retry);
        EXPECT_EQ(container->pageLoadTimeoutInterval(), expected);
        EXPECT_GE(expected, 40 + 40 * retry);
        EXPECT_LE(expected, 80 + 40 * retry);
        EXPECT_FALSE(overlay.isViewHidden());
        // Code 16 with the spinner is the state between two attempts; code 15 further down is the
        // final one.
        EXPECT_EQ(overlay.currentStatusCode(), 16);
        EXPECT_TRUE(overlay.activityIndicator()->isAnimating());
        EXPECT_EQ(tracker->names().back(), "Login/TimeOutError");

        // Between 2 and 4 seconds; a fraction of 0.5 gives 3.
        const double backOff = 2 * fraction + 2;
        base::Clock::advance(backOff - 0.01);
        // Still the old number of requests, as the back-off has not run out.
        EXPECT_EQ(requestsTo("/app/clients"), static_cast<std::size_t>(retry));
        // Half of this step ends the back-off and the other half already counts against the new
        // timer. For a time-out of 100 seconds that leaves 100.99.
        base::Clock::advance(0.02);
        EXPECT_NEAR(timeoutIn(*container), expected + 1 - 0.01, 1e-6);
        waitForLoad(*container);
        EXPECT_EQ(requestTimeout(*container), expected);
        EXPECT_EQ(requestsTo("/app/clients"), static_cast<std::size_t>(retry + 1));
    }
    // The third time-out gives up: the retry count and the interval return to their starting
    // values, and the overlay offers its button in place of the spinner.
    base::Clock::advance(timeoutIn(*container));
    EXPECT_EQ(container->pageLoadRetryCount(), 0);
    EXPECT_EQ(container->pageLoadTimeoutInterval(), 40);
    EXPECT_EQ(overlay.currentStatusCode(), 15);
    EXPECT_FALSE(overlay.isViewHidden());
    EXPECT_FALSE(overlay.activityIndicator()->isAnimating());
    EXPECT_FALSE(overlay.statusCenterButton()->isHidden());
    // Far longer than any back-off, so an unwanted retry would show up as a fourth request.
    base::Clock::advance(200);
    EXPECT_EQ(requestsTo("/app/clients"), 3u);  // no further retry until a new load
}

TEST_F(ZKWWebViewControllerTest, TimeOutBeforeHydrationRehydrates) {
    auth->hydrated = false;
    auto container = openContainer();
    container->restoreSavedNavCommand(route("clients"));
    ASSERT_TRUE(container->goToPage());
    waitForLoad(*container);
    // The same 41 seconds as for a hydrated container, but here the time-out asks for a new
    // session and does not count as a retry.
    base::Clock::advance(41);
    EXPECT_EQ(auth->rehydrations, 1);
    EXPECT_EQ(container->pageLoadRetryCount(), 0);
}

TEST_F(ZKWWebViewControllerTest, ARouteAlreadyShownOnlyHidesTheOverlay) {
    auto container = readyOnHome();
    // The overlay is forced up with the page still ready, so its disappearance can be credited to
    // goToPage().
    container->statusViewController()->showStatusView(true, true, true, 7);
    const auto before = service.requestCount();
    EXPECT_TRUE(container->goToPage());
    EXPECT_TRUE(container->statusViewController()->isViewHidden());
    zktest::pumpPending();
    // The route was neither requested again nor handed to the page.
    EXPECT_EQ(service.requestCount(), before);
    EXPECT_TRUE(openedInPlace.empty());
}

TEST_F(ZKWWebViewControllerTest, AReadyPageOpensRoutesOfTheApplicationInPlace) {
    auto container = readyOnHome();
    container->setCurrentNavCommand(route("invoice?txnId=7"));
    EXPECT_TRUE(container->goToPage());
    // The page receives the link as it stands, query included, and the service sees no request for
    // it.
    EXPECT_EQ(openedInPlace, (std::vector<std::string>{"invoice?txnId=7"}));
    EXPECT_FALSE(container->isLoading());
    EXPECT_EQ(requestsTo("/app/invoice"), 0u);
}

TEST_F(ZKWWebViewControllerTest, RoutesOutsideTheApplicationOrWithoutTheControllerLoadWithTwentySeconds) {
    // The cases build on each other: the second starts from the foreign page that the first one
    // loaded and reported ready.
    struct Case {
        std::string link;
        std::string path;
    } cases[] = {{"https://www.foreign-site.example/outside", "/outside"}, {"plain", "/app/plain"}};
    auto container = readyOnHome();
    for (const auto& c : cases) {
        container->setCurrentNavCommand(route(c.link));
        // The page without the embedded controller (the second case) is ready too, as after a first-use page.
        EXPECT_TRUE(container->goToPage());
        // The container's timer keeps its 41 seconds even though the request itself gets 20.
        EXPECT_EQ(timeoutIn(*container), 41) << c.link;  // the route's time-out guards it
        EXPECT_TRUE(container->isLoading());
        waitForLoad(*container);
        EXPECT_EQ(requestTimeout(*container), 20) << c.link;
        EXPECT_EQ(requestsTo(c.path), 1u) << c.link;
        container->zkwPageIsReady();
    }
    EXPECT_TRUE(openedInPlace.empty());
}

TEST_F(ZKWWebViewControllerTest, WithoutARouteAnAccountantLandsOnClients) {
    auto container = openContainer();
    auto route = container->validOpenNavCommand();
    // The fallback route has an empty link, which stands for the bare base URL. It is kept as the
    // origin route, while the current route stays unset.
    EXPECT_EQ(route->zkwSmartLink(), std::optional<std::string>(""));
    EXPECT_EQ(route->linkEquivalentURL()->absoluteString(), kBase);
    EXPECT_EQ(container->originNavCommand(), route);
    EXPECT_EQ(container->currentNavCommand(), nullptr);

    base::UserDefaults::standard().setBool(true, "9130-isAccountant");
    // Drops the stored fallback so that a new one is made under the changed default.
    container->setOriginNavCommand(nullptr);
    route = container->validOpenNavCommand();
    EXPECT_EQ(route->zkwSmartLink(), std::optional<std::string>("clients"));
    EXPECT_EQ(container->pageURL()->absoluteString(), std::string(kBase) + "/app/clients");
}

TEST_F(ZKWWebViewControllerTest, ReloadWithoutAUsableURLAnswersNo) {
    auto container = openContainer();
    zktest::LogCapture log;
    // Nothing has been loaded yet, so there is no URL to reload; the blank page below is the
    // second unusable case.
    EXPECT_FALSE(container->reloadMainPage());
    container->webView()->loadRequest(net::URLRequest(*net::URL::parse("about:blank")));
    waitForLoad(*container);
    EXPECT_FALSE(container->reloadMainPage());
    EXPECT_NE(log.text().find("ZKWWebViewController reloadMainPage called without valid mainFrameURL: about:blank"),
              std::string::npos);
    EXPECT_FALSE(container->isLoading());
}

TEST_F(ZKWWebViewControllerTest, ASignInRedirectIsReloadedAsTheValidRoute) {
    auto container = openContainer();
    // Loaded through the web view directly, so the container ends up on this page without having
    // been given a route for it.
    container->webView()->loadRequest(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/signin-redirect")));
    waitForLoad(*container);
    container->restoreSavedNavCommand(route("homepage"));
    zktest::LogCapture log;
    EXPECT_TRUE(container->reloadMainPage());
    EXPECT_NE(log.text().find("Found bad mainFrameURL, using nav command instead: " + std::string(kBase) + "/app/homepage"),
              std::string::npos);
    waitForLoad(*container);
    EXPECT_EQ(requestTimeout(*container), 20);
    EXPECT_EQ(mainURL(*container), std::string(kBase) + "/app/homepage");
    // The reload must not be answered from cached data.
    EXPECT_EQ(cache->calls.back(), "ignoreCachedData YES");
}

TEST_F(ZKWWebViewControllerTest, CancelledAndPolicyInterruptedLoadsStaySilent) {
    auto container = openContainer();
    auto& view = *container->webView();
    auto& frame = *view.mainFrame();
    const auto& overlay = *container->statusViewController();
    // This real load stays under way while the failures below are reported by hand.
    container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/clients")));
    container->didFailProvisionalLoadWithError(view, base::Error(std::string(web::kWebKitErrorDomain), 102), frame);
    container->didFailProvisionalLoadWithError(view, base::Error("NSURLErrorDomain", net::URLErrorCancelled), frame);
    // Neither a policy interruption nor a cancelled provisional load ends the loading state; a
    // cancelled committed load does, still without tracking or overlay.
    EXPECT_TRUE(container->isLoading());
    container->didFailLoadWithError(view, base::Error("NSURLErrorDomain", net::URLErrorCancelled), frame);
    EXPECT_FALSE(container->isLoading());
    EXPECT_TRUE(tracker->names().empty());
    EXPECT_TRUE(overlay.isViewHidden());

    container->didFailProvisionalLoadWithError(view, base::Error("NSURLErrorDomain", -1004), frame);
    EXPECT_EQ(tracker->names(), (std::vector<std::string>{"ZKWWeb/ProvisionalLoadFailed"}));
    EXPECT_TRUE(overlay.isViewHidden());  // the time-out decides
    // A failure after the provisional stage is final: it shows code 3 and removes the loading
    // timer.
    container->didFailLoadWithError(view, base::Error("NSURLErrorDomain", -1004), frame);
    EXPECT_EQ(tracker->names().back(), "ZKWWeb/ServerError");
    EXPECT_FALSE(overlay.isViewHidden());
    EXPECT_EQ(overlay.currentStatusCode(), 3);
    EXPECT_EQ(container->loadingStatusTimer(), nullptr);
    // Lets the load started at the top finish before the container goes away.
    waitForLoad(*container);
}

TEST_F(ZKWWebViewControllerTest, RefreshResetsTheActiveViewOrReloads) {
    auto container = readyOnHome();
    // Without resetActiveView the page reloads.
    const auto before = requestsTo("/app/homepage");
    container->refreshData();
    waitForLoad(*container);
    EXPECT_EQ(requestsTo("/app/homepage"), before + 1);

    container->setMustReloadOnNextRefresh(true);
    // A blank page cannot be reloaded, so the refresh is refused and the request to reload must
    // survive it.
    container->webView()->loadRequest(net::URLRequest(*net::URL::parse("about:blank")));
    waitForLoad(*container);
    container->refreshData();
    EXPECT_TRUE(container->mustReloadOnNextRefresh());  // refused: kept for the next refresh
}

TEST_F(ZKWWebViewControllerTest, ARefreshInPlaceHidesThePageSpinnerTwoSecondsLater) {
    // Has to be set before the home page is loaded, so that the page offers resetActiveView.
    homeResetsActiveView = true;
    auto container = readyOnHome();
    const auto before = requestsTo("/app/homepage");
    container->refreshData();
    EXPECT_EQ(pageCalls, (std::vector<std::string>{"resetActiveView"}));
    EXPECT_EQ(cache->calls.back(), "ignoreCachedData YES");
    // The steps of 1.99 and 0.01 seconds pin the spinner's end to exactly two seconds.
    base::Clock::advance(1.99);
    EXPECT_EQ(pageCalls.size(), 1u);
    base::Clock::advance(0.01);
    EXPECT_EQ(pageCalls, (std::vector<std::string>{"resetActiveView", "showSpinner false true"}));
    EXPECT_EQ(container->stopSpinnerTimer(), nullptr);
    EXPECT_EQ(requestsTo("/app/homepage"), before);
}

TEST_F(ZKWWebViewControllerTest, ATurnedAwayClientShowsTheTurnAwayPage) {
    shell->turnedAway = true;
    shell->turnAwayProperties.set("TURN_AWAY_URL", base::Value(std::string(kBase) + "/app/plain"));
    auto container = openContainer();
    // Opening alone already starts this load; no route was given and goToPage() was not called.
    waitForLoad(*container);
    EXPECT_EQ(mainURL(*container), std::string(kBase) + "/app/plain");
    EXPECT_TRUE(container->statusViewController()->isViewHidden());
    container->restoreSavedNavCommand(route("clients"));
    EXPECT_TRUE(container->goToPage());
    waitForLoad(*container);
    // One request from opening and one from goToPage(): the turn-away page replaces the requested
    // route.
    EXPECT_EQ(requestsTo("/app/plain"), 2u);
    EXPECT_EQ(requestsTo("/app/clients"), 0u);
}

TEST_F(ZKWWebViewControllerTest, HydrationLoadsTheValidRouteUnlessThePageShowsIt) {
    auto container = openContainer();
    container->restoreSavedNavCommand(route("clients"));
    container->hydrationSuccessful();
    ASSERT_EQ(begun.size(), 1u);
    // The very same command object is begun, not an equal copy.
    EXPECT_EQ(begun[0], container->currentNavCommand());
    EXPECT_EQ(cache->calls.back(), "appIsLoading NO");

    auto ready = readyOnHome();
    ready->statusViewController()->showStatusView(true, true, true, 8);
    ready->hydrationSuccessful();
    // The list is shared by both containers, so an unchanged count means the ready page began
    // nothing.
    EXPECT_EQ(begun.size(), 1u);
    EXPECT_TRUE(ready->statusViewController()->isViewHidden());
    waitForLoad(*ready);

    // During a company switch the page shown is not trusted to be current, so the same route is
    // begun again.
    ready->setInSwitch(true);
    ready->hydrationSuccessful();
    ASSERT_EQ(begun.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<OpenZKWNavigationCommand>(begun[1])->zkwSmartLink(), std::optional<std::string>("homepage"));
}

TEST_F(ZKWWebViewControllerTest, UserRetryOfflineGoesBackWithoutTheLoadingState) {
    auto container = readyOnHome();
    auto slow = zktest::TestService::Reply::text(zktest::WebPages::page("Home", "none"), 200, "text/html");
    slow.delaySeconds = 0.3;  // still pending when the offline timer fires
    // Replaces the quick reply only after the first load, so just the retry is slow.
    service.reply("GET", "/app/homepage", slow);
    company->setOnline(false);
    container->doUserRetryAction();
    EXPECT_TRUE(container->isLoading());
    EXPECT_TRUE(container->statusViewController()->isViewHidden());
    EXPECT_EQ(std::dynamic_pointer_cast<OpenZKWNavigationCommand>(container->originNavCommand())->zkwSmartLink(),
              std::optional<std::string>("homepage"));
    // The navigation policy made the current route from the home page's URL.
    ASSERT_NE(container->currentNavCommand(), nullptr);
    EXPECT_EQ(container->currentNavCommand()->zkwSmartLink(), std::optional<std::string>("homepage"));
    // Still pending 3 s later: the overlay comes back without the spinner.
    base::Clock::advance(3);
    EXPECT_EQ(container->offlineLoadingTimer(), nullptr);
    EXPECT_FALSE(container->statusViewController()->isViewHidden());
    EXPECT_FALSE(container->statusViewController()->activityIndicator()->isAnimating());
    // The late reply is still accepted, and the home page is shown after all.
    waitForLoad(*container);
    EXPECT_EQ(mainURL(*container), std::string(kBase) + "/app/homepage");
}

TEST_F(ZKWWebViewControllerTest, FinishedLoadsEndACompanySwitch) {
    auto container = openContainer();
    container->setInSwitch(true);
    // Takes the notification's object, to show that the container itself is named as the sender.
    std::shared_ptr<void> sender;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        CompanyFinishedSwitchingNotification, nullptr, [&](const base::Notification& n) { sender = n.object; });
    // The list is switched off and on again before the load and must still record the page loaded
    // afterwards.
    container->webView()->setMaintainsBackForwardList(false);
    container->webView()->setMaintainsBackForwardList(true);
    container->loadWebpage(net::URLRequest(*net::URL::parse(std::string(kBase) + "/app/clients")));
    waitForLoad(*container);
    EXPECT_FALSE(container->inSwitch());
    EXPECT_EQ(sender.get(), static_cast<void*>(container.get()));
    ASSERT_FALSE(container->webView()->backForwardList().items().empty());
}

TEST_F(ZKWWebViewControllerTest, TeardownRunsOnce) {
    auto container = readyOnHome();
    // Keeps the view reachable, since the container lets go of it during teardown.
    auto view = container->webView();
    container->terminateWebOperations();
    EXPECT_TRUE(container->hasTerminatedWebOperations());
    EXPECT_FALSE(container->isZKWPageReady());
    EXPECT_EQ(container->webView(), nullptr);
    EXPECT_TRUE(view->isClosed());
    // With the delegates cleared, the closed view cannot call back into the container.
    EXPECT_EQ(view->policyDelegate(), nullptr);
    EXPECT_EQ(view->frameLoadDelegate(), nullptr);
    EXPECT_EQ(view->editingDelegate(), nullptr);
    EXPECT_FALSE(view->shouldCloseWithWindow());
    // The second call finds no web view any more and must leave everything as it is.
    container->terminateWebOperations();
    EXPECT_TRUE(container->hasTerminatedWebOperations());
    // Ending the web operations and dropping the routes are separate steps; this one clears the
    // routes.
    container->cleanup();
    EXPECT_EQ(container->originNavCommand(), nullptr);
    EXPECT_EQ(container->currentNavCommand(), nullptr);
}

TEST_F(ZKWWebViewControllerTest, TheFacadeRefusesWhileQuittingOrWithoutTheController) {
    auto container = readyOnHome();
    // A marker value, so the empty result shows that the call wrote to it.
    std::string result = "unchanged";
    EXPECT_TRUE(container->callZKWFacade("zkw.embeddedController.openNavItem('clients');", &result));
    EXPECT_EQ(result, "");
    container->setIsQuitting(true);
    EXPECT_FALSE(container->callZKWFacade("zkw.embeddedController.openNavItem('x');"));
    EXPECT_EQ(container->companyController(), nullptr);
    container->setIsQuitting(false);
    // Only the call made before quitting reached the page; the refused 'x' is missing.
    EXPECT_EQ(openedInPlace, (std::vector<std::string>{"clients"}));
}

TEST_F(ZKWWebViewControllerTest, CurrentRouteFromAURL) {
    auto container = openContainer();
    container->updateCurrentNavCommand(std::string(kBase) + "/app/invoice");
    EXPECT_EQ(container->currentNavCommand()->zkwSmartLink(), std::optional<std::string>("invoice"));
    // Outside the application's path the URL still yields a command, but one without a link.
    container->updateCurrentNavCommand(std::string(kBase) + "/elsewhere/invoice");
    EXPECT_EQ(container->currentNavCommand()->zkwSmartLink(), std::nullopt);
    // The match ignores case, the leading folder and the query.
    EXPECT_TRUE(container->linkRequiresTrowser(std::string("sales/INVOICE?txnId=3")));
    EXPECT_FALSE(container->linkRequiresTrowser(std::string("clients")));
    // The blank page counts as the service's own, whereas the same path on another host does not.
    EXPECT_TRUE(container->isZKWURL(*net::URL::parse("about:blank")));
    EXPECT_TRUE(container->isZKWURL(*net::URL::parse(std::string(kBase) + "/app/x")));
    EXPECT_FALSE(container->isZKWURL(*net::URL::parse("https://www.foreign-site.example/app/x")));
}

}  // namespace
