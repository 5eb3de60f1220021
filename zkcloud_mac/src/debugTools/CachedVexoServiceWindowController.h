#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ObserverToken.h"
#include "ui/TableView.h"
#include "ui/WindowController.h"

class VexoService;
class VexoServiceResponse;
namespace ui {
class Button;
class TextView;
}  // namespace ui

// The cached-response viewer: lists the answers the companion's services keep in their encrypted
// per-company cache files ("VexoServiceResponse.archive.<class>"), shows the selected one with its cache
// metadata, and deletes it. The list is read again whenever the window becomes key. Main thread.
class CachedVexoServiceWindowController : public ui::WindowController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static constexpr std::string_view kWindowNibName = "CachedVexoServiceWindow";
    static constexpr std::string_view kResponseTextFormat = "%@\n\nParent class: %@\n\nDate cached: %@\n\nJson:\n%@";

    // initWithWindow: the cached list read, the window loaded.
    static std::shared_ptr<CachedVexoServiceWindowController> make();
    CachedVexoServiceWindowController();
    ~CachedVexoServiceWindowController() override;

    void refreshCachedServiceDataArray();
    void refreshData();
    void refreshView();
    static std::string serviceResponseText(const VexoServiceResponse& response);
    // The delete button.
    void deleteCachedResponse();

    const std::vector<std::shared_ptr<VexoService>>& cachedServices() const { return cachedServices_; }
    const std::vector<std::shared_ptr<VexoServiceResponse>>& cachedServiceData() const { return cachedServiceData_; }
    const std::shared_ptr<ui::TableView>& serviceDataTableView() const { return tableView_; }
    const std::shared_ptr<ui::TextView>& serviceDataTextView() const { return textView_; }
    const std::shared_ptr<ui::Button>& deleteRowButton() const { return deleteRowButton_; }

    std::int64_t numberOfRowsInTableView(ui::TableView&) override;
    // The row's service class for every column.
    std::string objectValueForTableColumn(const ui::TableColumn* column, std::int64_t row) const;
    std::shared_ptr<ui::View> viewForTableColumn(ui::TableView&, const ui::TableColumn* column, std::int64_t row) override;
    void tableViewSelectionDidChange(ui::TableView&) override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;

private:
    std::shared_ptr<CachedVexoServiceWindowController> self();

    std::vector<std::shared_ptr<VexoService>> cachedServices_;
    std::vector<std::shared_ptr<VexoServiceResponse>> cachedServiceData_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> deleteRowButton_;
    base::ObserverToken becameKey_;
};
