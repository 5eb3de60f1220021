// zelkara-demo-user: the client Zelkara, started as its own program starts, with a scripted person who
// walks the main job against the local service: the launch, a click on the Dock icon, signing in as the
// demo user, the company's window, its cache opened and filled by a full refresh of the company's books
// (checked against the books' own totals), its reports with the service out of reach, two pages through the menu and the bridge, signing out (the
// cache closed) and quitting.
// After each step it prints the screen (ui::Screen::describe) and, on the desktop backend, writes a
// screenshot of the front window. Exits 0 only when every step happened.
//
// Environment: ZK_DEMO_SERVICE_PORT (the local service's port: the maker's hosts are sent there),
// ZK_DEMO_SHOTS (a folder for the screenshots), ZK_DEMO_STEP_SECONDS (the time a step may take, 60),
// ZK_DEMO_IDLE_AFTER=STEP (the road stops after that step and the client idles until SIGTERM; for measuring),
// ZK_DEMO_BOOKS_SIZE=N (the service's books are the generated company of N customers, not the fixture),
// ZK_DEMO_PERSON=1 (the person at the desktop clicks through; the road only clicks the Dock icon, which
// this desktop does not have, once the launch is over), and the client's own
// ZK_PRODUCTION_BASE_URL and ZK_EXTRA_CA_FILE.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DemoRoad.h"
#include "base/Thread.h"
#include "ui/Backend.h"
#include "ui/User.h"
#include "uiNavigation/ZKCloudAppMain.h"

int main(int argc, char** argv) {
    base::Thread::claimMain();
    ZKCloudAppMain::installTerminationSignals();
    auto& backend = ui::Backend::start(std::span<char* const>(argv, static_cast<std::size_t>(argc)));
    // The scripted person answers what the road expects; anything else is noted and takes its first button.
    ui::User::shared().setUnexpectedHandler([](const std::string& shown) { std::printf("   (unanswered: %s)\n", shown.c_str()); });
    // The client's own parts, the business library's cache and data managers among them.
    ZKCloudAppMain::installClientParts();
    DemoRoad road(backend.name() == "desktop");
    if (!road.pointAtLocalService()) return 1;
    const char* person = std::getenv("ZK_DEMO_PERSON");
    if (person && std::string(person) == "1") {
        road.startForPerson();
        return ZKCloudAppMain::run(std::vector<std::string>(argv, argv + argc));
    }
    road.start();
    const int status = ZKCloudAppMain::run(std::vector<std::string>(argv, argv + argc));
    return road.finished() ? status : 1;
}
