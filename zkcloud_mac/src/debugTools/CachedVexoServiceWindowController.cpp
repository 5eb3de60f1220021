#include "debugTools/CachedVexoServiceWindowController.h"

#include "base/Format.h"
#include "base/NotificationCenter.h"
#include "base/SequenceChecker.h"
#include "base/Value.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "zkw/activityFeed/v1/ZKWMacActivityFeedService.h"
#include "zkw/services/VexoService.h"
#include "zkw/services/VexoServiceResponse.h"

CachedVexoServiceWindowController::CachedVexoServiceWindowController()
    : ui::WindowController(std::string(kWindowNibName)) {}

CachedVexoServiceWindowController::~CachedVexoServiceWindowController() = default;

std::shared_ptr<CachedVexoServiceWindowController> CachedVexoServiceWindowController::make() {
    auto controller = std::make_shared<CachedVexoServiceWindowController>();
    controller->cachedServices_ = {std::make_shared<ZKWMacActivityFeedService>()};
    controller->refreshCachedServiceDataArray();
    (void)controller->window();  // the observer below is for the window's own becoming key
    return controller;
}

std::shared_ptr<CachedVexoServiceWindowController> CachedVexoServiceWindowController::self() {
    return std::static_pointer_cast<CachedVexoServiceWindowController>(shared_from_this());
}

void CachedVexoServiceWindowController::loadWindow() {
    auto window = ui::Window::make("Cached Services Platform Responses", {0, 0, 800, 600},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 800, 600});
    window->setContentView(content);
    tableView_ = ui::TableView::make({0, 0, 240, 540});
    tableView_->addTableColumn({"parentServiceClass", "Service", 240});
    auto tableScroll = ui::ScrollView::make({20, 50, 240, 530});
    tableScroll->setDocumentView(tableView_);
    textView_ = ui::TextView::make({0, 0, 500, 530});
    textView_->setEditable(false);
    auto textScroll = ui::ScrollView::make({280, 50, 500, 530});
    textScroll->setDocumentView(textView_);
    deleteRowButton_ = ui::Button::make("Delete", {20, 15, 100, 26});
    deleteRowButton_->setAction("deleteCachedResponse:");
    deleteRowButton_->setEnabled(false);
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{tableScroll, textScroll, deleteRowButton_}) content->addSubview(view);
    setWindow(window);
}

void CachedVexoServiceWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    auto me = self();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    setActionHandler("deleteCachedResponse:", [this](ui::UserInterfaceItem*) { deleteCachedResponse(); });
    deleteRowButton_->setTarget(std::static_pointer_cast<ui::ActionTarget>(std::static_pointer_cast<ui::WindowController>(me)));
    std::weak_ptr<CachedVexoServiceWindowController> weak = me;
    becameKey_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kWindowDidBecomeKeyNotification, std::static_pointer_cast<void>(window()), [weak](const base::Notification&) {
            if (auto self = weak.lock()) self->refreshData();
        });
    tableView_->reloadData();
    refreshView();
}

void CachedVexoServiceWindowController::refreshCachedServiceDataArray() {
    cachedServiceData_.clear();
    for (const auto& service : cachedServices_)
        if (auto response = service->loadCachedServiceResponse()) cachedServiceData_.push_back(std::move(response));
}

void CachedVexoServiceWindowController::refreshData() {
    refreshCachedServiceDataArray();
    tableView_->reloadData();
    refreshView();
}

void CachedVexoServiceWindowController::refreshView() {
    textView_->setString("");
    const auto row = tableView_->selectedRow();
    const bool selected = row >= 0 && static_cast<std::size_t>(row) < cachedServiceData_.size();
    if (selected) textView_->setString(serviceResponseText(*cachedServiceData_[static_cast<std::size_t>(row)]));
    deleteRowButton_->setEnabled(selected);
}

std::string CachedVexoServiceWindowController::serviceResponseText(const VexoServiceResponse& response) {
    const base::Value date = response.cacheDate() ? base::Value(*response.cacheDate()) : base::Value();
    const std::string dateText = date.description();
    const std::string json = response.json().description();
    return base::format(kResponseTextFormat, response.isFromMockService() ? "Mock data" : "From Vexo service",
                        response.parentServiceClass(), dateText, json);
}

void CachedVexoServiceWindowController::deleteCachedResponse() {
    ZK_DCHECK_MAIN_THREAD();
    const auto row = tableView_->selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= cachedServiceData_.size()) return;
    VexoService::clearCacheOfResponse(cachedServiceData_[static_cast<std::size_t>(row)]);
    // The table has no row removal of its own: the row leaves the data and the table reloads, in one
    // update block.
    tableView_->beginUpdates();
    cachedServiceData_.erase(cachedServiceData_.begin() + row);
    tableView_->reloadData();
    tableView_->endUpdates();
    if (cachedServiceData_.empty()) deleteRowButton_->setEnabled(false);
}

std::int64_t CachedVexoServiceWindowController::numberOfRowsInTableView(ui::TableView&) {
    return static_cast<std::int64_t>(cachedServiceData_.size());
}

std::string CachedVexoServiceWindowController::objectValueForTableColumn(const ui::TableColumn*, std::int64_t row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= cachedServiceData_.size()) return "";
    return cachedServiceData_[static_cast<std::size_t>(row)]->parentServiceClass();
}

std::shared_ptr<ui::View> CachedVexoServiceWindowController::viewForTableColumn(ui::TableView&, const ui::TableColumn* column,
                                                                                std::int64_t row) {
    return ui::TextField::label(objectValueForTableColumn(column, row));
}

void CachedVexoServiceWindowController::tableViewSelectionDidChange(ui::TableView&) { refreshView(); }
