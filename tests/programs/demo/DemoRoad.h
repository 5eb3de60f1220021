#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace base {
class Timer;
}
namespace ui {
class Window;
}
namespace web {
class WebView;
}
class ZKNLoginWindowController;
class ZKPDBManager;
class ZKPDataManagerDelegate;
namespace zktest {
class DemoBooks;
}

// The scripted person's road through the client's main job. Each step does what a person does, then
// waits (polling the main run loop) until the screen shows what it should; a step that does not get there
// in time ends the road with what was expected, what the screen showed and the client's log lines of
// that step. Main thread.
class DemoRoad {
public:
    explicit DemoRoad(bool desktop);
    ~DemoRoad();

    // Sends the maker's hosts to the local service (ZK_DEMO_SERVICE_PORT); false, with the reason, when
    // the port is missing.
    bool pointAtLocalService();
    // Starts walking once the main run loop runs.
    void start();
    // For a person at the desktop: only the launch and the click on the Dock icon (the desktop here has no
    // Dock), which brings the sign-in window; the person does the rest.
    void startForPerson();
    // Every step happened (after the run loop ended with the quit), reported with the screenshots.
    bool finished();

private:
    struct Step {
        std::string name;
        std::string expected;
        std::function<void()> act;
        std::function<bool()> done;
        // Once done: what the step shows, checked; a text is the mismatch (expected, and what was found).
        std::function<std::string()> check = {};
    };

    void poll();
    void begin();
    void passed();
    void fail(const std::string& why);
    void screenshot();
    std::string logSince(std::uintmax_t offset) const;

    // What the road looks at.
    static std::shared_ptr<ZKNLoginWindowController> loginWindowController();
    static std::shared_ptr<web::WebView> signInWebView();
    static bool frontCompanyLoggedIn();
    // The web views of the company's visible windows that show a ready page with the title.
    static std::vector<std::shared_ptr<web::WebView>> companyWindowsShowing(const std::string& title);

    // The books the local service serves (ZK_DEMO_BOOKS_SIZE, or the fixture DemoBooks.txt), which the
    // cache steps check against.
    void loadBooks();
    // The cache's rows and sums beside the books' own; empty when they agree.
    std::string cacheAgainstBooks(bool print) const;
    // The invoice list (in its aging sections), the customer list and the purchases report of the cache,
    // printed as tables; empty when their counts
    // and sums agree with the books.
    std::string offlineReports() const;

    bool desktop_;
    std::unique_ptr<zktest::DemoBooks> books_;
    std::shared_ptr<ZKPDataManagerDelegate> syncClient_;
    // The cache the client opened at sign-in, which it closes at sign-out.
    std::weak_ptr<ZKPDBManager> openedCache_;
    std::string openedCachePath_;
    std::string syncOutcome_;
    std::vector<Step> steps_;
    std::size_t current_ = 0;
    enum class Phase { Waiting, Settling } phase_ = Phase::Waiting;
    double deadline_ = 0;
    double settleUntil_ = 0;
    double stepSeconds_ = 60;
    std::uintmax_t logOffset_ = 0;
    std::string shotsFolder_;
    std::string idleAfter_;  // the step after which the road stops and the client idles
    std::shared_ptr<base::Timer> timer_;
    bool finished_ = false;
    bool failed_ = false;
    bool started_ = false;
};
