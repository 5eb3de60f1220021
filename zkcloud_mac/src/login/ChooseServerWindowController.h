#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Value.h"
#include "ui/Event.h"
#include "ui/TableView.h"
#include "ui/WindowController.h"

namespace base {
class Timer;
}
namespace ui {
class ArrayController;
class Button;
class TextField;
}  // namespace ui

inline constexpr std::string_view ZKN_KEY_serverName = "ZKN_KEY_serverName";
inline constexpr std::string_view ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE = "ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE";
inline constexpr std::string_view ZKP_KEY_NETWORK_RELIABILITY = "ZKP_KEY_NETWORK_RELIABILITY";
inline constexpr std::string_view ZKP_KEY_DATA_REFRESH_DURATION = "ZKP_KEY_DATA_REFRESH_DURATION";
inline constexpr std::string_view KEY_clusterNumber = "KEY_clusterNumber";
inline constexpr std::string_view KEY_USE_OLD_HTTP_LIB = "KEY_USE_OLD_HTTP_LIB";
inline constexpr std::string_view KEY_SELECTED_SERVER_AVAILABLE = "KEY_SELECTED_SERVER_AVAILABLE";
inline constexpr std::string_view KEY_SELECTED_SERVER = "KEY_SELECTED_SERVER";

// A developer window that switches the client to another service environment, edits the network and
// refresh settings and wipes the local cache databases. OK ends every company session before the new
// service address is set, then sets the gateway, announces the change and sets the content addresses.
// Main thread.
class ChooseServerWindowController : public ui::WindowController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kWindowNibName = "ChooseServerWindow";
    static constexpr std::int64_t kDefaultServerSelection = 2;
    static constexpr double kDefaultReliability = 100;
    static constexpr double kDefaultRefreshDuration = 300;
    static constexpr std::int64_t kDefaultClusterNumber = 2;
    static constexpr double kTypeSelectInterval = 1.0;

    static std::shared_ptr<ChooseServerWindowController> make();
    ChooseServerWindowController();
    ~ChooseServerWindowController() override;

    // The thirteen environment records, resolved now.
    static base::Array environmentServersArray();

    void showWindow() override;
    void done();
    void cancel();
    void clearLocalCache();
    void keyDown(const ui::Event& event) override;
    void typeSelectTimerFired();

    // The table shows each record's name and its selection is the array controller's.
    std::int64_t numberOfRowsInTableView(ui::TableView& table) override;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView& table, const ui::TableColumn* column, std::int64_t row) override;
    void tableViewSelectionDidChange(ui::TableView& table) override;

    const base::Array& environmentServers() const { return environmentServers_; }
    std::int64_t initialServerSelection() const { return initialServerSelection_; }
    const std::string& typeSelectString() const { return typeSelectString_; }
    bool hasTypeSelectTimer() const { return typeSelectTimer_ != nullptr; }

    const std::shared_ptr<ui::ArrayController>& environmentServersAC() const { return environmentServersAC_; }
    const std::shared_ptr<ui::TableView>& selectServerTable() const { return selectServerTable_; }
    const std::shared_ptr<ui::TextField>& reliabilityView() const { return reliabilityView_; }
    const std::shared_ptr<ui::TextField>& refreshDurationView() const { return refreshDurationView_; }
    const std::shared_ptr<ui::TextField>& clusterNumber() const { return clusterNumber_; }
    const std::shared_ptr<ui::Button>& useV3services() const { return useV3services_; }
    const std::shared_ptr<ui::Button>& useOldHTTPlib() const { return useOldHTTPlib_; }
    const std::shared_ptr<ui::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& clearCacheButton() const { return clearCacheButton_; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<ChooseServerWindowController> self();
    void selectRow(std::int64_t row);

    base::Array environmentServers_;
    std::int64_t initialServerSelection_ = kDefaultServerSelection;
    std::shared_ptr<ui::ArrayController> environmentServersAC_;
    std::shared_ptr<ui::TableView> selectServerTable_;
    std::shared_ptr<ui::TextField> reliabilityView_;
    std::shared_ptr<ui::TextField> refreshDurationView_;
    std::shared_ptr<ui::TextField> clusterNumber_;
    std::shared_ptr<ui::Button> useV3services_;
    std::shared_ptr<ui::Button> useOldHTTPlib_;
    std::shared_ptr<ui::Button> okButton_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> clearCacheButton_;
    std::string typeSelectString_;
    std::shared_ptr<base::Timer> typeSelectTimer_;
};
