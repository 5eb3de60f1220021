#include "login/ChooseServerWindowController.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Ascii.h"
#include "base/SequenceChecker.h"
#include "base/Timer.h"
#include "config/ZKPAppConfig.h"
#include "config/ZKPEndpointTable.h"
#include "data_provider/ZKPDBManagerInterface.h"
#include "login/MRUList.h"
#include "net/ZKPRESTService.h"
#include "ui/ArrayController.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "data_provider/ZKPDataManagerInterface.h"
#include "utilities/URLDataFetchManager.h"
#include "utilities/ZKPNotificationHelper.h"
#include "utilities/ZKPUtilities.h"
#include "zkw/ZKWConfigurationManager.h"

namespace {

constexpr std::string_view kNameColumn = "name";

struct Environment {
    std::string_view name;
    std::string_view hostKey;
    std::string_view contentHostKey;  // empty: a record with only the name and the host
    std::string_view suffix;
};

constexpr Environment kEnvironments[] = {
    {"Stage", STAGE_HOST_URL, IPD_HOST_STAGE, "STAGE"},
    {"DevInt", DEVINT_HOST_URL, IPD_HOST_DEV, "DEV"},
    {"QA", QAINT_HOST_URL, IPD_HOST_QA1, "QA"},
    {"RTB", RTB_HOST_URL, IPD_HOST_DEV, "RTB"},
    {"DevLocal1", DEVLOCAL1_HOST_URL, IPD_HOST_DEV, "DEV"},
    {"DevLocal2", DEVLOCAL2_HOST_URL, IPD_HOST_DEV, "DEV"},
    {"DevLocal3", DEVLOCAL3_HOST_URL, IPD_HOST_DEV, "DEV"},
    {"Perf", PERF_HOST_URL, IPD_HOST_QA2, "QA"},
    {"Silver-develop", SILVER_DEVELOP_HOST_URL, {}, {}},
    {"Silver-release", SILVER_RELEASE_HOST_URL, {}, {}},
    {"Silver-master", SILVER_MASTER_HOST_URL, {}, {}},
    {"Golden", GOLDEN_HOST_URL, IPD_HOST_GOLDEN, "GOLDEN"},
    {"Prod", PROD_HOST_URL, IPD_HOST_PROD, "PROD"},
};

base::Value urlValue(std::string_view key) {
    auto url = ZKPAppConfig::sharedInstance()->localizedURLForKey(key);
    return url ? base::Value(*url) : base::Value();
}

std::optional<std::string> recordURL(const base::Dictionary& record, std::string_view key) {
    const auto value = record.get(key);
    if (!value.isString()) return std::nullopt;
    return value.stringValue();
}

// A number field's text: leading digits as the number, anything else as 0.
double doubleOfField(const ui::TextField& field) { return std::strtod(field.stringValue().c_str(), nullptr); }
std::int64_t integerOfField(const ui::TextField& field) { return std::strtoll(field.stringValue().c_str(), nullptr, 10); }

std::string nameOf(const base::Value& record) {
    const auto* dictionary = record.asDictionary();
    return dictionary ? dictionary->get(ZKN_KEY_serverName).stringValue() : std::string();
}

std::string numberText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

ChooseServerWindowController::ChooseServerWindowController() : ui::WindowController(std::string(kWindowNibName)) {}

ChooseServerWindowController::~ChooseServerWindowController() {
    if (typeSelectTimer_) typeSelectTimer_->invalidate();
}

std::shared_ptr<ChooseServerWindowController> ChooseServerWindowController::make() {
    return std::make_shared<ChooseServerWindowController>();
}

std::shared_ptr<ChooseServerWindowController> ChooseServerWindowController::self() {
    return std::static_pointer_cast<ChooseServerWindowController>(shared_from_this());
}

base::Array ChooseServerWindowController::environmentServersArray() {
    base::Array servers;
    for (const auto& environment : kEnvironments) {
        base::Dictionary record;
        record.set(std::string(ZKN_KEY_serverName), base::Value(std::string(environment.name)));
        record.set(std::string(KEY_hostUrl), urlValue(environment.hostKey));
        if (!environment.contentHostKey.empty()) {
            const std::string suffix(environment.suffix);
            record.set(std::string(KEY_ipdHostUrl), urlValue(environment.contentHostKey));
            record.set(std::string(KEY_transactionEmailIconUrl), urlValue("TRANSACTION_EMAIL_ICON_URL_" + suffix));
            record.set(std::string(KEY_transactionEmailLogoUrl), urlValue("TRANSACTION_EMAIL_LOGO_URL_" + suffix));
            record.set(std::string(KEY_testDriveInvoicePDFUrl), urlValue("TEST_DRIVE_PDF_INVOICE_URL_" + suffix));
            record.set(std::string(KEY_testDriveEstimatePDFUrl), urlValue("TEST_DRIVE_PDF_ESTIMATE_URL_" + suffix));
            record.set(std::string(KEY_testDriveSalesReceiptPDFUrl), urlValue("TEST_DRIVE_PDF_SALESRECEIPT_URL_" + suffix));
        }
        servers.push_back(base::Value(std::move(record)));
    }
    return servers;
}

void ChooseServerWindowController::loadWindow() {
    auto window = ui::Window::make("Choose Server", {0, 0, 480, 460}, ui::kWindowStyleTitled | ui::kWindowStyleClosable);
    auto content = ui::View::make({0, 0, 480, 460});
    window->setContentView(content);
    selectServerTable_ = ui::TableView::make({0, 0, 200, 400});
    selectServerTable_->addTableColumn({std::string(kNameColumn), "Server", 200});
    auto scroll = ui::ScrollView::make({20, 40, 200, 400});
    scroll->setDocumentView(selectServerTable_);
    reliabilityView_ = ui::TextField::make("", {360, 410, 100, 22});
    refreshDurationView_ = ui::TextField::make("", {360, 375, 100, 22});
    clusterNumber_ = ui::TextField::make("", {360, 340, 100, 22});
    useV3services_ = ui::Button::checkbox("Use V3 services", {240, 300, 220, 22});
    useOldHTTPlib_ = ui::Button::checkbox("Use old HTTP library", {240, 270, 220, 22});
    clearCacheButton_ = ui::Button::make("Clear Local Cache", {240, 230, 220, 26});
    clearCacheButton_->setAction("clearLocalCache:");
    cancelButton_ = ui::Button::make("Cancel", {260, 10, 90, 26});
    cancelButton_->setAction("cancel:");
    okButton_ = ui::Button::make("OK", {370, 10, 90, 26});
    okButton_->setAction("done:");
    std::vector<std::shared_ptr<ui::View>> views{scroll, ui::TextField::label("Network reliability", {240, 410, 115, 18}),
                                                 reliabilityView_, ui::TextField::label("Refresh (seconds)", {240, 375, 115, 18}),
                                                 refreshDurationView_, ui::TextField::label("Cluster", {240, 340, 115, 18}),
                                                 clusterNumber_, useV3services_, useOldHTTPlib_, clearCacheButton_, cancelButton_, okButton_};
    for (const auto& view : views) content->addSubview(view);
    environmentServersAC_ = ui::ArrayController::make();
    setWindow(window);
}

void ChooseServerWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto me = self();
    const auto target = std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(me));
    setActionHandler("done:", [this](ui::UserInterfaceItem*) { done(); });
    setActionHandler("cancel:", [this](ui::UserInterfaceItem*) { cancel(); });
    setActionHandler("clearLocalCache:", [this](ui::UserInterfaceItem*) { clearLocalCache(); });
    for (const auto& button : {okButton_, cancelButton_, clearCacheButton_}) button->setTarget(target);
    selectServerTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    selectServerTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    std::weak_ptr<ChooseServerWindowController> weak = me;
    environmentServersAC_->setArrangedObjectsDidChange([weak] {
        if (auto controller = weak.lock()) controller->selectServerTable_->reloadData();
    });

    // The table's own type-select is not used: keyDown does it (the table has none to turn off here).
    environmentServers_ = environmentServersArray();
    environmentServersAC_->setContent(environmentServers_);
    window()->makeFirstResponder(selectServerTable_);

    const double reliability = ZKPUtilities::getPersistentBoolWithKey(ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE)
                                   ? ZKPUtilities::getPersistentDoubleWithKey(ZKP_KEY_NETWORK_RELIABILITY)
                                   : kDefaultReliability;
    reliabilityView_->setStringValue(numberText(reliability));
    const double refresh = ZKPUtilities::getPersistentDoubleWithKey(ZKP_KEY_DATA_REFRESH_DURATION);
    refreshDurationView_->setStringValue(numberText(refresh == 0 ? kDefaultRefreshDuration : refresh));
    const std::int64_t cluster = ZKPUtilities::getPersistentLongWithKey(KEY_clusterNumber);
    clusterNumber_->setStringValue(std::to_string(cluster == 0 ? kDefaultClusterNumber : cluster));
    // Showing the switch writes nothing; OK stores it.
    const auto version = ZKPAppConfig::sharedInstance()->defaultCDMVersion();
    useV3services_->setState(version == std::optional<std::string>("V2") ? ui::ControlState::Off : ui::ControlState::On);
    useOldHTTPlib_->setState(ZKPUtilities::getPersistentBoolWithKey(KEY_USE_OLD_HTTP_LIB) ? ui::ControlState::On : ui::ControlState::Off);
}

void ChooseServerWindowController::showWindow() {
    ui::WindowController::showWindow();
    initialServerSelection_ = ZKPUtilities::getPersistentBoolWithKey(KEY_SELECTED_SERVER_AVAILABLE)
                                  ? ZKPUtilities::getPersistentLongWithKey(KEY_SELECTED_SERVER)
                                  : kDefaultServerSelection;
    selectRow(initialServerSelection_);
}

void ChooseServerWindowController::selectRow(std::int64_t row) {
    environmentServersAC_->setSelectionIndex(row);
    const auto selected = environmentServersAC_->selectionIndex();
    if (selected < 0)
        selectServerTable_->deselectAll();
    else
        selectServerTable_->selectRowIndexes({selected}, false);
}

void ChooseServerWindowController::done() {
    ZK_DCHECK_MAIN_THREAD();
    const auto index = environmentServersAC_->selectionIndex();
    ZKPUtilities::addPersistentBoolWithKey(ZKP_KEY_NETWORK_RELIABILITY_AVAILABLE, true);
    ZKPUtilities::addPersistentDoubleWithKey(ZKP_KEY_NETWORK_RELIABILITY, static_cast<double>(static_cast<float>(doubleOfField(*reliabilityView_))));
    const double refresh = doubleOfField(*refreshDurationView_);
    ZKPUtilities::addPersistentDoubleWithKey(ZKP_KEY_DATA_REFRESH_DURATION, refresh);
    if (auto data = ZKPDataManagerInterface::shared()) data->setRefreshDuration(refresh);
    ZKPUtilities::addPersistentLongWithKey(KEY_clusterNumber, integerOfField(*clusterNumber_));
    auto config = ZKPAppConfig::sharedInstance();
    config->setDefaultCDMVersion(std::string(useV3services_->state() == ui::ControlState::On ? "V3" : "V2"));
    const bool oldHTTP = useOldHTTPlib_->state() == ui::ControlState::On;
    ZKPRESTService::setUseOldHTTPCode(oldHTTP);
    ZKPUtilities::addPersistentBoolWithKey(KEY_USE_OLD_HTTP_LIB, oldHTTP);

    // Without a chosen row the environment stays as it is.
    if (index >= 0 && index != initialServerSelection_) {
        ZKPUtilities::addPersistentBoolWithKey(KEY_SELECTED_SERVER_AVAILABLE, true);
        ZKPUtilities::addPersistentLongWithKey(KEY_SELECTED_SERVER, index);
        MRUList::deleteMRUList();
        const auto selected = environmentServersAC_->selectedObject();
        const base::Dictionary record = selected.asDictionary() ? *selected.asDictionary() : base::Dictionary();
        // The old sessions end (their windows close and they sign out) before the new address can start a
        // sign-in against the new host.
        for (const auto& company : ZKNCompaniesManager::sharedInstance()->companyControllers())
            if (auto controller = std::dynamic_pointer_cast<ZKNCompanyController>(company)) controller->endSessionForEnvironmentChange();
        config->setServerUrl(recordURL(record, KEY_hostUrl));
        config->setApiGatewayURL(URLDataFetchManager::sharedInstance()->getAPIGatewayURL());
        ZKPNotificationHelper::post(kZKW_ENVIRONMENT_CHANGED, nullptr);
        config->setIpdHostUrl(recordURL(record, KEY_ipdHostUrl));
        config->setTransactionEmailIconUrl(recordURL(record, KEY_transactionEmailIconUrl));
        config->setTransactionEmailLogoUrl(recordURL(record, KEY_transactionEmailLogoUrl));
        config->setTestDriveInvoicePDFUrl(recordURL(record, KEY_testDriveInvoicePDFUrl));
        config->setTestDriveEstimatePDFUrl(recordURL(record, KEY_testDriveEstimatePDFUrl));
        config->setTestDriveSalesReceiptPDFUrl(recordURL(record, KEY_testDriveSalesReceiptPDFUrl));
    }
    close();
}

void ChooseServerWindowController::cancel() { close(); }

void ChooseServerWindowController::clearLocalCache() {
    if (auto db = ZKPDBManagerInterface::shared()) db->deleteAllDBs();
}

void ChooseServerWindowController::keyDown(const ui::Event& event) {
    ZK_DCHECK_MAIN_THREAD();
    auto window = this->window();
    if (!window || window->firstResponder() != std::static_pointer_cast<ui::Responder>(selectServerTable_))
        ui::WindowController::keyDown(event);
    typeSelectString_ += event.characters;
    const auto typed = base::asciiLowercased(typeSelectString_);
    const auto& servers = environmentServersAC_->arrangedObjects();
    for (std::size_t row = 0; row < servers.size(); ++row) {
        const auto name = base::asciiLowercased(nameOf(servers[row]));
        if (name.starts_with(typed)) {
            selectRow(static_cast<std::int64_t>(row));
            break;
        }
    }
    if (typeSelectTimer_) typeSelectTimer_->invalidate();
    std::weak_ptr<ChooseServerWindowController> weak = self();
    typeSelectTimer_ = base::Timer::scheduled(kTypeSelectInterval, false, [weak](base::Timer&) {
        if (auto controller = weak.lock()) controller->typeSelectTimerFired();
    });
}

void ChooseServerWindowController::typeSelectTimerFired() {
    typeSelectString_.clear();
    typeSelectTimer_.reset();
}

std::int64_t ChooseServerWindowController::numberOfRowsInTableView(ui::TableView&) {
    return environmentServersAC_ ? static_cast<std::int64_t>(environmentServersAC_->arrangedObjects().size()) : 0;
}

std::shared_ptr<ui::View> ChooseServerWindowController::viewForTableColumn(ui::TableView&, const ui::TableColumn* column, std::int64_t row) {
    const auto& rows = environmentServersAC_->arrangedObjects();
    if (!column || row < 0 || row >= static_cast<std::int64_t>(rows.size())) return nullptr;
    return ui::TextField::label(nameOf(rows[static_cast<std::size_t>(row)]));
}

void ChooseServerWindowController::tableViewSelectionDidChange(ui::TableView& table) {
    environmentServersAC_->setSelectionIndex(table.selectedRow());
}
