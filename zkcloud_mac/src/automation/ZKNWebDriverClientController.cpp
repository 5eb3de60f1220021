#include "automation/ZKNWebDriverClientController.h"

#include <atomic>
#include <functional>

#include "automation/ZKNWebDriverClient.h"
#include "automation/ZKNWebDriverCommand.h"
#include "automation/ZKNWebDriverResponse.h"
#include "base/DispatchSemaphore.h"
#include "base/SequenceChecker.h"
#include "base/SharedSlot.h"
#include "base/UserDefaults.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {

base::SharedSlot<ZKNWebDriverClientController>& slot() {
    static base::SharedSlot<ZKNWebDriverClientController> shared([] { return ZKNWebDriverClientController::make(); });
    return shared;
}

std::string setting(std::string_view key, std::string_view fallback) {
    auto value = base::UserDefaults::standard().stringForKey(key);
    return value && !value->empty() ? *value : std::string(fallback);
}

bool hasSession(const ZKNWebDriverClient& client) {
    const auto& session = client.sessionId();
    return session && !session->empty();
}

// The locators Find Element sends, one POST each.
const std::vector<base::Dictionary>& elementLocators() {
    static const std::vector<base::Dictionary> locators{
        {{"using", base::Value("xpath")}, {"value", base::Value("//a[@href='/app/homepage']")}}};
    return locators;
}

constexpr const char* kActionTitles[][2] = {
    {"Start Session", "startSession:"},   {"Find Element", "findElement:"}, {"Get Window Handles", "getWindowHandles:"},
    {"Get Window Handle", "getWindowHandle:"}, {"Get Status", "getStatus:"},  {"Get Sessions", "getSessions:"},
    {"Move Mouse", "moveMouse:"},         {"Switch Window", "switchWindow:"}, {"Stop Session", "stopSession:"},
};

}  // namespace

std::shared_ptr<ZKNWebDriverClientController> ZKNWebDriverClientController::sharedInstance() { return slot().get(); }

void ZKNWebDriverClientController::cleanup() { slot().reset(); }

ZKNWebDriverClientController::ZKNWebDriverClientController() {
    // Move Mouse and Switch Window have no handler: the menu shows them disabled.
    using Action = void (ZKNWebDriverClientController::*)(ui::UserInterfaceItem*);
    const std::pair<const char*, Action> handlers[] = {
        {"startSession:", &ZKNWebDriverClientController::startSession},
        {"findElement:", &ZKNWebDriverClientController::findElement},
        {"getWindowHandles:", &ZKNWebDriverClientController::getWindowHandles},
        {"getWindowHandle:", &ZKNWebDriverClientController::getWindowHandle},
        {"getStatus:", &ZKNWebDriverClientController::getStatus},
        {"getSessions:", &ZKNWebDriverClientController::getSessions},
        {"stopSession:", &ZKNWebDriverClientController::stopSession},
        {"selectClient:", &ZKNWebDriverClientController::selectClient},
    };
    for (const auto& [action, handler] : handlers)
        setActionHandler(action, [this, handler](ui::UserInterfaceItem* sender) { (this->*handler)(sender); });
}

ZKNWebDriverClientController::~ZKNWebDriverClientController() = default;

std::shared_ptr<ZKNWebDriverClientController> ZKNWebDriverClientController::make() {
    ZK_DCHECK_MAIN_THREAD();
    auto controller = std::make_shared<ZKNWebDriverClientController>();
    controller->buildMenu();
    controller->clients_.push_back(ZKNWebDriverClient::clientWithHostAddress(std::string(kLocalHost), serverPort()));
    return controller;
}

std::string ZKNWebDriverClientController::serverPort() { return setting(kServerPortKey, kDefaultServerPort); }

std::string ZKNWebDriverClientController::localNetworkServerAddress() {
    return setting(kLocalNetworkServerAddressKey, kDefaultLocalNetworkServerAddress);
}

void ZKNWebDriverClientController::buildMenu() {
    const std::shared_ptr<ui::ActionTarget> self = shared_from_this();
    debugMenu_ = ui::MenuItem::make("ZKNWebDriverClient", "", "");
    auto menu = ui::Menu::make("");
    for (const auto& [title, action] : kActionTitles) menu->addItem(title, action, "")->setTarget(self);
    menu->addItem(ui::MenuItem::separatorItem());
    auto select = menu->addItem("Select Clients", "", "");
    select->setTarget(self);
    auto clientsMenu = ui::Menu::make("");
    auto local = clientsMenu->addItem(std::string(kLocalHost), "selectClient:", "");
    local->setTarget(self);
    local->setState(ui::ControlState::On);
    auto network = clientsMenu->addItem(localNetworkServerAddress(), "selectClient:", "");
    network->setTarget(self);
    network->setState(ui::ControlState::Off);
    select->setSubmenu(clientsMenu);
    debugMenu_->setSubmenu(menu);
}

base::Dictionary ZKNWebDriverClientController::startSessionValues() {
    return {{"desiredCapabilities",
             base::Value(base::Dictionary{{"implicitTimeout", base::Value("5000")}, {"commandDelay", base::Value("0")}})}};
}

void ZKNWebDriverClientController::sendToEveryClient(const std::function<std::shared_ptr<ZKNWebDriverCommand>()>& makeCommand) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& client : clients_) {
        client->performAsync([client, makeCommand] { client->performWebDriverCommand(makeCommand()); }, nullptr);
    }
}

void ZKNWebDriverClientController::startSession(ui::UserInterfaceItem*) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& client : clients_) {
        client->performAsync(
            [client] {
                if (hasSession(*client)) return;
                auto command = ZKNWebDriverCommand::newPostCommandWithName("session", startSessionValues());
                client->performWebDriverCommand(command);
                client->setSessionId(command->response()->sessionId());
            },
            nullptr);
    }
}

void ZKNWebDriverClientController::findElement(ui::UserInterfaceItem*) {
    ZK_DCHECK_MAIN_THREAD();
    for (const auto& client : clients_) {
        client->performAsync(
            [client] {
                for (const auto& locator : elementLocators())
                    client->performWebDriverCommand(ZKNWebDriverCommand::newPostCommandWithName("element", locator));
            },
            nullptr);
    }
}

void ZKNWebDriverClientController::getWindowHandles(ui::UserInterfaceItem*) {
    sendToEveryClient([] { return ZKNWebDriverCommand::newGetCommandWithName("window_handles"); });
}

void ZKNWebDriverClientController::getWindowHandle(ui::UserInterfaceItem*) {
    sendToEveryClient([] { return ZKNWebDriverCommand::newGetCommandWithName("window_handle"); });
}

void ZKNWebDriverClientController::getStatus(ui::UserInterfaceItem*) {
    sendToEveryClient([] { return ZKNWebDriverCommand::newGetCommandWithName("status"); });
}

void ZKNWebDriverClientController::getSessions(ui::UserInterfaceItem*) { ZK_DCHECK_MAIN_THREAD(); }

void ZKNWebDriverClientController::stopSession(ui::UserInterfaceItem*) {
    ZK_DCHECK_MAIN_THREAD();
    if (clients_.empty()) return;
    auto countdown = std::make_shared<std::atomic<std::size_t>>(clients_.size());
    auto allDone = base::DispatchSemaphore::make();
    for (const auto& client : clients_) {
        client->performAsync(
            [client] {
                if (!hasSession(*client)) return;
                client->performWebDriverCommand(ZKNWebDriverCommand::newDeleteSessionCommand());
                client->setSessionId(std::nullopt);
            },
            [countdown, allDone](const std::shared_ptr<ZKNWebDriverClient>&) {
                if (countdown->fetch_sub(1) == 1) allDone->signal();
            });
    }
    // Each exchange ends within the client's time-out, so this wait does too.
    allDone->wait();
}

void ZKNWebDriverClientController::selectClient(ui::UserInterfaceItem* sender) {
    ZK_DCHECK_MAIN_THREAD();
    auto* item = dynamic_cast<ui::MenuItem*>(sender);
    if (!item) return;
    const std::string& host = item->title();
    const std::string port = serverPort();
    switch (item->state()) {
        case ui::ControlState::On:
            if (auto existing = existingClientWithHostAddress(host, port)) std::erase(clients_, existing);
            item->setState(ui::ControlState::Off);
            break;
        case ui::ControlState::Off:
            if (!existingClientWithHostAddress(host, port))
                clients_.push_back(ZKNWebDriverClient::clientWithHostAddress(host, port));
            item->setState(ui::ControlState::On);
            break;
        case ui::ControlState::Mixed:
            break;
    }
}

std::shared_ptr<ZKNWebDriverClient> ZKNWebDriverClientController::existingClientWithHostAddress(const std::string& hostAddress,
                                                                                                const std::string& port) const {
    for (const auto& client : clients_)
        if (client->hostAddress() == hostAddress && client->hostPort() == port) return client;
    return nullptr;
}

void ZKNWebDriverClientController::stopAutomation() { stopSession(nullptr); }
