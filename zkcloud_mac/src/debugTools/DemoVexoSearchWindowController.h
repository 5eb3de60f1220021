#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "debugTools/VexoServiceCallPanel.h"
#include "ui/WindowController.h"

namespace ui {
class Button;
class Matrix;
class TextField;
}  // namespace ui

// The services-platform search tester: composes the query string of the name search or the transaction
// search from a basic form (one value) or an advanced one (field, operator and value lists), shows the
// query it sent and the raw JSON answer. Main thread.
class DemoVexoSearchWindowController : public ui::WindowController, public VexoServiceCallPanel {
public:
    static constexpr std::string_view kWindowNibName = "DemoVexoSearchWindow";
    static constexpr std::string_view kBasicTitle = "Basic";
    static constexpr std::string_view kAdvancedTitle = "Advanced";
    static constexpr std::string_view kTransactionSearchInfo =
        "TxnType of search, with multiple types separated by commas or use 999 for all transactions that the search "
        "supports (except Statements (TxnTypeId=28)).";
    static constexpr std::string_view kNameSearchInfo =
        "Name type of search. Values can be \"customers\", \"vendors\", \"employees\". The search defaults to all "
        "names, if this value isn't one of the named types.";

    static std::shared_ptr<DemoVexoSearchWindowController> make();
    DemoVexoSearchWindowController();
    ~DemoVexoSearchWindowController() override;

    // The pop-up's action: the hint and the advanced choice follow the chosen service.
    void searchEndpointChanged();
    // The matrix's action: shows the basic or the advanced fields.
    void basicAdvancedRadioChoiceChanged();
    // The search button: builds the query, then calls the chosen service without its cache (the panel's call).
    void tryServiceAction();
    void setupQueryString();
    // Percent escapes decoded (when valid), then everything but letters, digits, "-", "." and "_" encoded.
    static std::string urlEncode(std::string_view text);

    const std::shared_ptr<ui::Matrix>& basicAdvancedRadioMatrix() const { return basicAdvancedRadioMatrix_; }
    const std::shared_ptr<ui::TextField>& searchTypeField() const { return searchTypeField_; }
    const std::shared_ptr<ui::TextField>& searchTypeInfo() const { return searchTypeInfo_; }
    const std::shared_ptr<ui::TextField>& sortField() const { return sortField_; }
    const std::shared_ptr<ui::TextField>& searchValueLabel() const { return searchValueLabel_; }
    const std::shared_ptr<ui::TextField>& searchValueField() const { return searchValueField_; }
    const std::shared_ptr<ui::TextField>& searchAdvFieldsField() const { return searchAdvFieldsField_; }
    const std::shared_ptr<ui::TextField>& searchAdvOpsField() const { return searchAdvOpsField_; }
    const std::shared_ptr<ui::TextField>& searchAdvValuesField() const { return searchAdvValuesField_; }
    const std::shared_ptr<ui::TextField>& finalSearchRequestField() const { return finalSearchRequestField_; }
    const std::shared_ptr<ui::Button>& searchButton() const { return searchButton_; }
    // The nine controls of the advanced form.
    std::vector<std::shared_ptr<ui::TextField>> advancedControls() const;

protected:
    void loadWindow() override;
    void windowDidLoad() override;
    std::shared_ptr<VexoServiceDelegate> serviceDelegate() override;

private:
    bool isBasicSelected() const;

    std::shared_ptr<ui::Matrix> basicAdvancedRadioMatrix_;
    std::shared_ptr<ui::TextField> searchTypeField_;
    std::shared_ptr<ui::TextField> searchTypeInfo_;
    std::shared_ptr<ui::TextField> sortField_;
    std::shared_ptr<ui::TextField> searchValueLabel_;
    std::shared_ptr<ui::TextField> searchValueField_;
    std::shared_ptr<ui::TextField> searchAdvFieldsLabel_;
    std::shared_ptr<ui::TextField> searchAdvFieldsField_;
    std::shared_ptr<ui::TextField> searchAdvFieldsInfo_;
    std::shared_ptr<ui::TextField> searchAdvOpsLabel_;
    std::shared_ptr<ui::TextField> searchAdvOpsField_;
    std::shared_ptr<ui::TextField> searchAdvOpsInfo_;
    std::shared_ptr<ui::TextField> searchAdvValuesLabel_;
    std::shared_ptr<ui::TextField> searchAdvValuesField_;
    std::shared_ptr<ui::TextField> searchAdvValuesInfo_;
    std::shared_ptr<ui::TextField> finalSearchRequestField_;
    std::shared_ptr<ui::Button> searchButton_;
};
