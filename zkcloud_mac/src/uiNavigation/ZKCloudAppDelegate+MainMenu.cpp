// The main menu: its items, tags, key equivalents and actions. Every action goes along the responder
// chain, which ends at the application delegate.

#include "base/SequenceChecker.h"
#include "config/ZKPAppConfig.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "uiNavigation/ZKCloudAppDelegate.h"
#include "uiNavigation/ZKNCompanyController.h"

namespace {

struct Entry {
    const char* title;
    const char* action;
    std::int64_t tag = 0;
    const char* key = "";
    std::uint64_t modifiers = ui::kEventModifierFlagCommand;
};

std::string mainMenuTitle(const char* key, const char* value) {
    return ZKPAppConfig::sharedInstance()
        ->localizedStringForKey(std::string(key), std::string(value), std::string("MainMenu"))
        .value_or(value);
}

std::shared_ptr<ui::MenuItem> addMenu(ui::Menu& main, const std::string& title, std::initializer_list<Entry> entries) {
    auto top = ui::MenuItem::make(title);
    auto menu = ui::Menu::make(title);
    for (const auto& entry : entries) {
        if (std::string_view(entry.title).empty()) {
            menu->addItem(ui::MenuItem::separatorItem());
            continue;
        }
        auto item = menu->addItem(entry.title, entry.action, entry.key);
        item->setTag(entry.tag);
        item->setKeyEquivalentModifierMask(entry.modifiers);
    }
    top->setSubmenu(menu);
    main.addItem(top);
    return top;
}

constexpr std::uint64_t kCommandShift = ui::kEventModifierFlagCommand | ui::kEventModifierFlagShift;
constexpr std::uint64_t kCommandOption = ui::kEventModifierFlagCommand | ui::kEventModifierFlagOption;

}  // namespace

std::shared_ptr<ui::Menu> ZKCloudAppDelegate::makeMainMenu(MenuOutlets& outlets) {
    auto main = ui::Menu::make("Main");
    addMenu(*main, "Zelkara",
            {{"About Zelkara", "openAboutBox:"},
             {"", ""},
             {"Preferences…", "openPreferencesWindow:", 0, ","},
             {"", ""},
             {"Quit Zelkara", "tarskQuitAction:", 0, "q"}});
    addMenu(*main, "File",
            {{"New Window", "newWindow:", 0, "n"},
             {"Close Window", "performClose:", 0, "w"},
             {"", ""},
             {"Save and Close", "trowserSaveClose:", 2, "s", kCommandOption},
             {"Save and New", "trowserSaveNew:", 3, "s", kCommandShift},
             {"Save and Send", "trowserSaveSend:", 4, "e", kCommandOption},
             {"Print…", "trowserPrint:", 1, "p"},
             {"", ""},
             {"Sign Out", "signOut:"}});
    auto edit = addMenu(*main, "Edit",
                        {{"Undo", "undo:", 0, "z"},
                         {"Redo", "redo:", 0, "Z"},
                         {"", ""},
                         {"Cut", "cut:", 0, "x"},
                         {"Copy", "copy:", 0, "c"},
                         {"Paste", "paste:", 0, "v"},
                         {"Select All", "selectAll:", 0, "a"}});
    auto find = ui::MenuItem::make("Find");
    auto findMenu = ui::Menu::make("Find");
    findMenu->addItem("Find…", "performFindPanelAction:", "f")->setTag(1);
    findMenu->addItem("Find Next", "performFindPanelAction:", "g")->setTag(2);
    find->setSubmenu(findMenu);
    edit->submenu()->addItem(find);
    outlets.createMenuItem = addMenu(*main, mainMenuTitle("1275.title", "Create"),
                                     {{"Invoice", "openCreateMenuAction:", 10, "i", kCommandOption},
                                      {"Receive Payment", "openCreateMenuAction:", 11},
                                      {"Estimate", "openCreateMenuAction:", 3},
                                      {"Sales Receipt", "openCreateMenuAction:", 12},
                                      {"Statement", "openCreateMenuAction:", 33},
                                      {"", ""},
                                      {"Expense", "openCreateMenuAction:", 20},
                                      {"Check", "openCreateMenuAction:", 21},
                                      {"Bill", "openCreateMenuAction:", 22},
                                      {"", ""},
                                      {"Journal Entry", "openCreateMenuAction:", 30}});
    auto company = addMenu(*main, mainMenuTitle("1132.title", "Company"),
                           {{"Switch Company", "", kSwitchCompanyMenuItemTag},
                            {"", ""},
                            {"Account and Settings", "openCompanyMenuAction:", 40},
                            {"Chart of Accounts", "openCompanyMenuAction:", 41},
                            {"Budgets", "openCompanyMenuAction:", 42},
                            {"", ""},
                            {"Refresh", "syncNowAction:", 125, "r"}});
    company->setTag(kCompanyMenuTag);
    outlets.companyMenuItem = company;
    outlets.navigateMenuItem = addMenu(*main, mainMenuTitle("1147.title", "Navigate"),
                                       {{"Home", "openNavMenuAction:", 200, "h", kCommandShift},
                                        {"Customers", "openNavMenuAction:", 201},
                                        {"Vendors", "openNavMenuAction:", 202},
                                        {"Recent Transactions", "openNavMenuAction:", 210},
                                        {"Clients", "openNavMenuAction:", 211},
                                        {"", ""},
                                        {"Search", "openNavItemAction:", 60, "f", kCommandShift}});
    outlets.reportsMenuItem = addMenu(*main, "Reports",
                                      {{"All Reports", "OpenReportsMenuAction:", 400},
                                       {"Profit and Loss", "OpenReportsMenuAction:", 401},
                                       {"Balance Sheet", "OpenReportsMenuAction:", 402}});
    outlets.favoritesMenuItem =
        addMenu(*main, "Favorites",
                {{"Add to Favorites", "makeNewFavoriteAction:", 0, "d"}, {"Edit Favorites…", "openEditFavorites:"}});
    auto window = addMenu(*main, "Window",
                          {{"Minimize", "performMiniaturize:", 0, "m"},
                           {"Zoom", "performZoom:"},
                           {"Enter Full Screen", "toggleFullScreen:", 0, "f",
                            ui::kEventModifierFlagCommand | ui::kEventModifierFlagControl}});
    outlets.fullScreenMenuItem = window->submenu()->itemWithTitle("Enter Full Screen");
    addMenu(*main, "Help", {{"Zelkara Help", "globalAction:", 310, "?"}, {"Send Feedback", "globalAction:", 300}});
    return main;
}

void ZKCloudAppDelegate::installMainMenu() {
    ZK_DCHECK_MAIN_THREAD();
    MenuOutlets outlets;
    auto main = makeMainMenu(outlets);
    menuOutlets_ = outlets;
    ui::Application::shared().setMainMenu(main);
}
