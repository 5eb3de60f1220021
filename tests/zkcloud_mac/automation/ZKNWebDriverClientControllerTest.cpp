#include "automation/ZKNWebDriverClientController.h"

#include <gtest/gtest.h>

#include "automation/ZKNWebDriverClient.h"
#include "base/DispatchQueue.h"
#include "base/JSON.h"
#include "base/UserDefaults.h"
#include "support/WebDriverServer.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace {

using zktest::WebDriverServer;
using Controller = ZKNWebDriverClientController;

// Waits for every task queued so far on the client's queue, then reads its session.
std::optional<std::string> sessionOf(const std::shared_ptr<ZKNWebDriverClient>& client) {
    std::optional<std::string> session;
    client->serialQueue()->sync([&] { session = client->sessionId(); });
    return session;
}

void drain(const Controller& controller) {
    for (const auto& client : controller.clients()) (void)sessionOf(client);
}

class ZKNWebDriverClientControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::reset();
        // Both servers share the port, as the menu's two servers do; the second one is another loopback address.
        base::UserDefaults::standard().setObject(base::Value(local.portText()), Controller::kServerPortKey);
        base::UserDefaults::standard().setObject(base::Value(network.address()), Controller::kLocalNetworkServerAddressKey);
        controller = Controller::sharedInstance();
    }
    void TearDown() override {
        if (controller) drain(*controller);
        Controller::cleanup();
    }

    std::shared_ptr<ui::Menu> actions() const { return controller->debugMenu()->submenu(); }
    std::shared_ptr<ui::Menu> selectClients() const { return actions()->itemWithTitle("Select Clients")->submenu(); }
    void choose(std::string_view title) const {
        auto menu = actions();
        ASSERT_TRUE(menu->performActionForItemAtIndex(static_cast<std::size_t>(menu->indexOfItemWithTitle(title))));
    }
    void toggle(std::string_view host) const {
        auto menu = selectClients();
        ASSERT_TRUE(menu->performActionForItemAtIndex(static_cast<std::size_t>(menu->indexOfItemWithTitle(host))));
    }

    WebDriverServer local{{.address = "127.0.0.1", .sessionId = "abc"}};
    WebDriverServer network{{.address = "127.0.0.2", .port = local.port(), .sessionId = "def"}};
    std::shared_ptr<Controller> controller;
};

TEST_F(ZKNWebDriverClientControllerTest, TheMenuHoldsTheActionsAndTheTwoServers) {
    ASSERT_EQ(controller, Controller::sharedInstance());
    const auto& item = controller->debugMenu();
    EXPECT_EQ(item->title(), "ZKNWebDriverClient");
    EXPECT_EQ(item->action(), "");
    EXPECT_EQ(item->keyEquivalent(), "");
    auto menu = actions();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), "");
    const std::vector<std::string> titles{"Start Session", "Find Element", "Get Window Handles", "Get Window Handle",
                                          "Get Status",    "Get Sessions", "Move Mouse",         "Switch Window",
                                          "Stop Session",  "",             "Select Clients"};
    ASSERT_EQ(menu->numberOfItems(), titles.size());
    menu->update();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto entry = menu->itemAtIndex(i);
        SCOPED_TRACE(titles[i]);
        EXPECT_EQ(entry->isSeparatorItem(), i == 9);
        if (i == 9) continue;
        EXPECT_EQ(entry->title(), titles[i]);
        EXPECT_EQ(entry->keyEquivalent(), "");
        EXPECT_EQ(entry->target(), controller);
        // Move Mouse and Switch Window have no handler.
        EXPECT_EQ(entry->isEnabled(), titles[i] != "Move Mouse" && titles[i] != "Switch Window");
    }
    EXPECT_EQ(menu->itemAtIndex(6)->action(), "moveMouse:");
    EXPECT_EQ(menu->itemAtIndex(7)->action(), "switchWindow:");

    auto servers = selectClients();
    ASSERT_TRUE(servers);
    EXPECT_EQ(servers->title(), "");
    ASSERT_EQ(servers->numberOfItems(), 2u);
    EXPECT_EQ(servers->itemAtIndex(0)->title(), "localhost");
    EXPECT_EQ(servers->itemAtIndex(0)->state(), ui::ControlState::On);
    EXPECT_EQ(servers->itemAtIndex(1)->title(), "127.0.0.2");
    EXPECT_EQ(servers->itemAtIndex(1)->state(), ui::ControlState::Off);
    for (const auto& server : servers->items()) {
        EXPECT_EQ(server->action(), "selectClient:");
        EXPECT_EQ(server->target(), controller);
    }

    ASSERT_EQ(controller->clients().size(), 1u);
    EXPECT_EQ(controller->clients()[0]->hostAddress(), "localhost");
    EXPECT_EQ(controller->clients()[0]->hostPort(), local.portText());
}

TEST_F(ZKNWebDriverClientControllerTest, TheSettingsDefaultToPort8081) {
    Controller::cleanup();
    base::UserDefaults::standard().removeObject(Controller::kServerPortKey);
    base::UserDefaults::standard().removeObject(Controller::kLocalNetworkServerAddressKey);
    controller = Controller::sharedInstance();
    EXPECT_EQ(controller->clients().at(0)->queueName(), "ZKNWebDriverClient_localhost_8081");
    EXPECT_EQ(selectClients()->itemAtIndex(1)->title(), Controller::kDefaultLocalNetworkServerAddress);
    EXPECT_EQ(controller->existingClientWithHostAddress("localhost", "8081"), controller->clients().at(0));
    EXPECT_FALSE(controller->existingClientWithHostAddress("localhost", "8082"));
    controller = nullptr;  // no server listens on 8081: nothing is sent
}

TEST_F(ZKNWebDriverClientControllerTest, StartSessionTwiceSendsOnePost) {
    choose("Start Session");
    EXPECT_EQ(sessionOf(controller->clients()[0]), std::optional<std::string>("abc"));
    choose("Start Session");
    drain(*controller);
    EXPECT_EQ(local.count("POST", "/session"), 1u);
    EXPECT_EQ(local.requests().size(), 1u);

    const auto body = base::JSON::read(local.requests()[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, base::Value(base::Dictionary{
                         {"desiredCapabilities", base::Value(base::Dictionary{{"implicitTimeout", base::Value("5000")},
                                                                              {"commandDelay", base::Value("0")}})}}));
    EXPECT_EQ(*body, base::Value(Controller::startSessionValues()));
}

TEST_F(ZKNWebDriverClientControllerTest, AFailedStartLeavesNoSessionAndTheNextOneTriesAgain) {
    local.setMode(WebDriverServer::Mode::ServerError);
    choose("Start Session");
    EXPECT_FALSE(sessionOf(controller->clients()[0]));
    local.setMode(WebDriverServer::Mode::Answer);
    choose("Start Session");
    EXPECT_EQ(sessionOf(controller->clients()[0]), std::optional<std::string>("abc"));
    EXPECT_EQ(local.count("POST", "/session"), 2u);
}

TEST_F(ZKNWebDriverClientControllerTest, BothServersSelectedSendTwoPostsAndKeepASessionEach) {
    toggle("127.0.0.2");
    EXPECT_EQ(selectClients()->itemAtIndex(1)->state(), ui::ControlState::On);
    ASSERT_EQ(controller->clients().size(), 2u);
    EXPECT_EQ(controller->clients()[1]->hostAddress(), "127.0.0.2");
    EXPECT_EQ(controller->clients()[1]->hostPort(), local.portText());

    choose("Start Session");
    EXPECT_EQ(sessionOf(controller->clients()[0]), std::optional<std::string>("abc"));
    EXPECT_EQ(sessionOf(controller->clients()[1]), std::optional<std::string>("def"));
    EXPECT_EQ(local.count("POST", "/session"), 1u);
    EXPECT_EQ(network.count("POST", "/session"), 1u);

    choose("Stop Session");  // waits for both
    EXPECT_EQ(local.count("DELETE", "/session/abc"), 1u);
    EXPECT_EQ(network.count("DELETE", "/session/def"), 1u);
    EXPECT_FALSE(sessionOf(controller->clients()[0]));
    EXPECT_FALSE(sessionOf(controller->clients()[1]));
}

TEST_F(ZKNWebDriverClientControllerTest, TheOtherActionsGoToTheirPaths) {
    choose("Get Window Handles");  // no session yet
    choose("Start Session");
    choose("Find Element");
    choose("Get Window Handle");
    choose("Get Status");
    choose("Get Sessions");
    drain(*controller);
    std::vector<std::string> sent;
    for (const auto& request : local.requests()) sent.push_back(request.method + " " + request.path);
    EXPECT_EQ(sent, (std::vector<std::string>{"GET /session/unknown/window_handles", "POST /session",
                                              "POST /session/abc/element", "GET /session/abc/window_handle", "GET /status"}));
    EXPECT_EQ(base::JSON::read(local.requests()[2].body),
              base::Value(base::Dictionary{{"using", base::Value("xpath")}, {"value", base::Value("//a[@href='/app/homepage']")}}));
}

TEST_F(ZKNWebDriverClientControllerTest, TogglingLocalhostReplacesItsClient) {
    choose("Start Session");
    const auto old = controller->clients().at(0);
    EXPECT_TRUE(sessionOf(old));
    toggle("localhost");
    EXPECT_TRUE(controller->clients().empty());
    EXPECT_EQ(selectClients()->itemAtIndex(0)->state(), ui::ControlState::Off);
    toggle("localhost");
    ASSERT_EQ(controller->clients().size(), 1u);
    EXPECT_NE(controller->clients()[0], old);
    EXPECT_FALSE(sessionOf(controller->clients()[0]));
    EXPECT_EQ(local.count("DELETE", "/session/abc"), 0u) << "a dropped client keeps its session at the server";

    selectClients()->itemAtIndex(0)->setState(ui::ControlState::Mixed);
    toggle("localhost");
    EXPECT_EQ(controller->clients().size(), 1u);
    controller->selectClient(nullptr);
    EXPECT_EQ(controller->clients().size(), 1u);
}

TEST_F(ZKNWebDriverClientControllerTest, StopSessionWithoutClientsOrSessionsSendsNothing) {
    // One client without a session: its task runs, nothing is sent.
    controller->stopSession(nullptr);
    EXPECT_TRUE(local.requests().empty());

    toggle("localhost");
    ASSERT_TRUE(controller->clients().empty());
    controller->stopAutomation();
    EXPECT_TRUE(local.requests().empty());
}

}  // namespace
