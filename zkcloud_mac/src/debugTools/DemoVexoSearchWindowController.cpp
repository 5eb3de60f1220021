#include "debugTools/DemoVexoSearchWindowController.h"

#include <utility>
#include <vector>

#include "base/PercentEncoding.h"
#include "base/SequenceChecker.h"
#include "base/Strings.h"
#include "ui/Button.h"
#include "ui/Matrix.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/PopUpButton.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"
#include "zkw/search/VexoNameSearchService.h"
#include "zkw/search/VexoTransactionSearchService.h"

namespace {

// Encoded on top of what may not stand in a URL: with these, only letters, digits, "-", "." and "_" stay.
constexpr std::string_view kEscapedCharacters = "?!@#$^&%*+=,:;'\"`<>()[]{}/\\|~ ";
constexpr base::AllowedCharacters kKeptCharacters = base::AllowedCharacters::unreserved().without(kEscapedCharacters);

constexpr const char* kEndpointAction = "searchEndpointChanged:";
constexpr const char* kChoiceAction = "basicAdvancedRadioChoiceChanged:";
constexpr const char* kSearchAction = "tryServiceAction:";

void setQueryString(const std::shared_ptr<VexoService>& service, std::string query) {
    if (auto name = std::dynamic_pointer_cast<VexoNameSearchService>(service)) name->setQueryString(std::move(query));
    else if (auto transaction = std::dynamic_pointer_cast<VexoTransactionSearchService>(service))
        transaction->setQueryString(std::move(query));
}

}  // namespace

DemoVexoSearchWindowController::DemoVexoSearchWindowController() : ui::WindowController(std::string(kWindowNibName)) {}

DemoVexoSearchWindowController::~DemoVexoSearchWindowController() = default;

std::shared_ptr<DemoVexoSearchWindowController> DemoVexoSearchWindowController::make() {
    return std::make_shared<DemoVexoSearchWindowController>();
}

std::shared_ptr<VexoServiceDelegate> DemoVexoSearchWindowController::serviceDelegate() {
    return std::static_pointer_cast<VexoServiceDelegate>(std::static_pointer_cast<DemoVexoSearchWindowController>(shared_from_this()));
}

std::vector<std::shared_ptr<ui::TextField>> DemoVexoSearchWindowController::advancedControls() const {
    return {searchAdvFieldsLabel_, searchAdvFieldsField_, searchAdvFieldsInfo_, searchAdvOpsLabel_,   searchAdvOpsField_,
            searchAdvOpsInfo_,     searchAdvValuesLabel_, searchAdvValuesField_, searchAdvValuesInfo_};
}

void DemoVexoSearchWindowController::loadWindow() {
    auto window = ui::Window::make("Services Platform Search", {0, 0, 820, 640},
                                   ui::kWindowStyleTitled | ui::kWindowStyleClosable | ui::kWindowStyleResizable);
    auto content = ui::View::make({0, 0, 820, 640});
    window->setContentView(content);
    std::vector<std::shared_ptr<ui::View>> views;
    auto label = [&](std::string text, ui::Rect frame) {
        auto field = ui::TextField::label(std::move(text), frame);
        views.push_back(field);
        return field;
    };
    auto field = [&](ui::Rect frame) {
        auto made = ui::TextField::make("", frame);
        views.push_back(made);
        return made;
    };
    requestURLLabel_ = label("Service:", {20, 605, 80, 18});
    requestURLPopUpButton_ = ui::PopUpButton::make({100, 600, 580, 26});
    requestURLPopUpButton_->setAction(kEndpointAction);
    views.push_back(requestURLPopUpButton_);
    searchButton_ = ui::Button::make("Search", {690, 600, 110, 26});
    searchButton_->setAction(kSearchAction);
    views.push_back(searchButton_);
    basicAdvancedRadioMatrix_ = ui::Matrix::radio({{std::string(kBasicTitle), std::string(kAdvancedTitle)}}, {100, 570, 240, 20});
    basicAdvancedRadioMatrix_->setAction(kChoiceAction);
    views.push_back(basicAdvancedRadioMatrix_);
    label("Search type:", {20, 540, 80, 18});
    searchTypeField_ = field({100, 538, 160, 22});
    searchTypeInfo_ = label("", {270, 530, 530, 36});
    label("Sort:", {20, 505, 80, 18});
    sortField_ = field({100, 503, 160, 22});
    searchValueLabel_ = label("Search value:", {20, 470, 80, 18});
    searchValueField_ = field({100, 468, 300, 22});
    searchAdvFieldsLabel_ = label("Fields:", {20, 470, 80, 18});
    searchAdvFieldsField_ = field({100, 468, 300, 22});
    searchAdvFieldsInfo_ = label("Field names, separated by commas.", {410, 470, 390, 18});
    searchAdvOpsLabel_ = label("Operators:", {20, 440, 80, 18});
    searchAdvOpsField_ = field({100, 438, 300, 22});
    searchAdvOpsInfo_ = label("One operator per field, separated by commas.", {410, 440, 390, 18});
    searchAdvValuesLabel_ = label("Values:", {20, 410, 80, 18});
    searchAdvValuesField_ = field({100, 408, 300, 22});
    searchAdvValuesInfo_ = label("One value per field, separated by commas.", {410, 410, 390, 18});
    label("Query:", {20, 380, 80, 18});
    finalSearchRequestField_ = label("", {100, 380, 700, 18});
    finalSearchRequestField_->setSelectable(true);
    responseLabel_ = label("", {20, 350, 780, 18});
    responseTextView_ = ui::TextView::make({0, 0, 780, 320});
    responseTextView_->setEditable(false);
    auto scroll = ui::ScrollView::make({20, 20, 780, 320});
    scroll->setDocumentView(responseTextView_);
    views.push_back(scroll);
    for (const auto& view : views) content->addSubview(view);
    setWindow(window);
}

void DemoVexoSearchWindowController::windowDidLoad() {
    ZK_DCHECK_MAIN_THREAD();
    services_ = {std::make_shared<VexoNameSearchService>(), std::make_shared<VexoTransactionSearchService>()};
    initRequestPopUp();
    const auto target = std::static_pointer_cast<ui::ActionTarget>(shared_from_this());
    // Choosing an item selects it and runs the pop-up's action.
    for (std::size_t i = 0; i < requestURLPopUpButton_->menu()->items().size(); ++i) {
        auto item = requestURLPopUpButton_->menu()->items()[i];
        item->setTag(static_cast<std::int64_t>(i));
        item->setAction(kEndpointAction);
        item->setTarget(target);
    }
    responseLabel_->setStringValue(std::string(kWaitingText));
    finalSearchRequestField_->setStringValue(std::string(kWaitingText));
    setupResponseTextView();

    setActionHandler(kEndpointAction, [this](ui::UserInterfaceItem* sender) {
        if (auto* item = dynamic_cast<ui::MenuItem*>(sender)) requestURLPopUpButton_->selectItemAtIndex(item->tag());
        searchEndpointChanged();
    });
    setActionHandler(kChoiceAction, [this](ui::UserInterfaceItem*) { basicAdvancedRadioChoiceChanged(); });
    setActionHandler(kSearchAction, [this](ui::UserInterfaceItem*) { tryServiceAction(); });
    for (const auto& control : std::vector<std::shared_ptr<ui::Control>>{requestURLPopUpButton_, basicAdvancedRadioMatrix_, searchButton_})
        control->setTarget(target);
    searchEndpointChanged();
}

bool DemoVexoSearchWindowController::isBasicSelected() const {
    auto cell = basicAdvancedRadioMatrix_->selectedCell();
    return cell && cell->title() == kBasicTitle;
}

void DemoVexoSearchWindowController::searchEndpointChanged() {
    ZK_DCHECK_MAIN_THREAD();
    const auto titles = requestURLPopUpButton_->itemTitles();
    const auto index = requestURLPopUpButton_->indexOfSelectedItem();
    const std::string title = index >= 0 && static_cast<std::size_t>(index) < titles.size() ? titles[static_cast<std::size_t>(index)] : "";
    auto advanced = basicAdvancedRadioMatrix_->cellAtRowColumn(0, 1);
    if (title.find("transaction") != std::string::npos) {
        searchTypeInfo_->setStringValue(std::string(kTransactionSearchInfo));
        advanced->setEnabled(true);
    } else if (title.find("search/name") != std::string::npos) {
        searchTypeInfo_->setStringValue(std::string(kNameSearchInfo));
        advanced->setEnabled(false);
        basicAdvancedRadioMatrix_->selectCellAtRowColumn(0, 0);
        basicAdvancedRadioChoiceChanged();
    }
    finalSearchRequestField_->setStringValue("");
}

void DemoVexoSearchWindowController::basicAdvancedRadioChoiceChanged() {
    ZK_DCHECK_MAIN_THREAD();
    const bool basic = isBasicSelected();
    searchValueLabel_->setHidden(!basic);
    searchValueField_->setHidden(!basic);
    for (const auto& control : advancedControls()) control->setHidden(basic);
    finalSearchRequestField_->setStringValue("");
}

void DemoVexoSearchWindowController::tryServiceAction() {
    ZK_DCHECK_MAIN_THREAD();
    // The query goes on the service before the call; the panel clears the answer and calls.
    setupQueryString();
    VexoServiceCallPanel::tryServiceAction();
}

void DemoVexoSearchWindowController::setupQueryString() {
    ZK_DCHECK_MAIN_THREAD();
    std::string query;
    auto append = [&query](const std::shared_ptr<ui::TextField>& field, std::string_view prefix) {
        const std::string encoded = urlEncode(base::trimWhiteSpaceAndNewlines(field->stringValue()));
        if (encoded.empty()) return;
        query += prefix;
        query += encoded;
    };
    append(sortField_, "&sort=");
    append(searchTypeField_, "&searchType=");
    if (isBasicSelected()) {
        query += "&searchFunc=basic";
        append(searchValueField_, "&searchValue=");
    } else {
        query += "&searchFunc=advanced";
        append(searchAdvFieldsField_, "&searchAdvFields=");
        append(searchAdvOpsField_, "&searchAdvOps=");
        append(searchAdvValuesField_, "&searchAdvValues=");
    }
    if (query.starts_with('&')) query.erase(0, 1);
    const auto index = requestURLPopUpButton_->indexOfSelectedItem();
    if (index >= 0 && static_cast<std::size_t>(index) < services_.size()) setQueryString(services_[static_cast<std::size_t>(index)], query);
    finalSearchRequestField_->setStringValue(query);
}

std::string DemoVexoSearchWindowController::urlEncode(std::string_view text) {
    const auto decoded = base::percentDecode(text);
    return base::percentEncode(decoded ? std::string_view(*decoded) : text, kKeptCharacters);
}
