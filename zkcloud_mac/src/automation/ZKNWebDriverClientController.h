#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/Value.h"
#include "ui/ActionTarget.h"

namespace ui {
class MenuItem;
}
class ZKNWebDriverClient;
class ZKNWebDriverCommand;

// The developer automation menu: every item sends its WebDriver command to each selected server at once,
// on that server's client queue. At first only the server on this machine is selected; the one on the
// local network is switched on from "Select Clients". Both share the port. Developer builds only: nothing
// in the shipped menus attaches debugMenu() or makes the controller. Main thread only.
class ZKNWebDriverClientController : public base::Object,
                                     public ui::ActionTarget,
                                     public std::enable_shared_from_this<ZKNWebDriverClientController> {
public:
    // Settings (user defaults) of the developer build; an absent or empty value takes the default.
    static constexpr std::string_view kServerPortKey = "ZKNWebDriverServerPort";
    static constexpr std::string_view kDefaultServerPort = "8081";
    static constexpr std::string_view kLocalNetworkServerAddressKey = "ZKNWebDriverLocalNetworkServerAddress";
    static constexpr std::string_view kDefaultLocalNetworkServerAddress = "192.168.1.100";
    static constexpr std::string_view kLocalHost = "localhost";

    static std::shared_ptr<ZKNWebDriverClientController> sharedInstance();
    static void cleanup();
    // init: the menu, and one client for the server on this machine.
    static std::shared_ptr<ZKNWebDriverClientController> make();
    ~ZKNWebDriverClientController() override;
    std::string className() const override { return "ZKNWebDriverClientController"; }

    static std::string serverPort();
    static std::string localNetworkServerAddress();

    const std::vector<std::shared_ptr<ZKNWebDriverClient>>& clients() const { return clients_; }
    // "ZKNWebDriverClient", carrying the automation submenu.
    const std::shared_ptr<ui::MenuItem>& debugMenu() const { return debugMenu_; }

    // The menu's actions; they return at once except stopSession, which waits for every client.
    void startSession(ui::UserInterfaceItem* sender);
    void findElement(ui::UserInterfaceItem* sender);
    void getWindowHandles(ui::UserInterfaceItem* sender);
    void getWindowHandle(ui::UserInterfaceItem* sender);
    void getStatus(ui::UserInterfaceItem* sender);
    // Has no effect.
    void getSessions(ui::UserInterfaceItem* sender);
    void stopSession(ui::UserInterfaceItem* sender);
    // An item of Select Clients: its title is the host; on drops that server's client, off adds one.
    void selectClient(ui::UserInterfaceItem* sender);

    std::shared_ptr<ZKNWebDriverClient> existingClientWithHostAddress(const std::string& hostAddress,
                                                                      const std::string& port) const;
    // stopSession with no sender.
    void stopAutomation();

    // The Start Session body: {"desiredCapabilities": {"implicitTimeout": "5000", "commandDelay": "0"}}.
    static base::Dictionary startSessionValues();

    ZKNWebDriverClientController();

private:
    void buildMenu();
    // Queues, on each client's queue in list order, the command that makeCommand builds.
    void sendToEveryClient(const std::function<std::shared_ptr<ZKNWebDriverCommand>()>& makeCommand);

    std::vector<std::shared_ptr<ZKNWebDriverClient>> clients_;
    std::shared_ptr<ui::MenuItem> debugMenu_;
};
