/*
 * Plays the part of the person at the screen. Answers queued beforehand are used up in order, one
 * for each alert or panel answered, and what was shown and chosen is kept in records_. Clicks,
 * moves and keys are dispatched as application events, while menu choices, row drags and toolbar
 * clicks call the objects directly. A request that cannot be carried out mostly goes to
 * unexpected, which calls the handler or throws; the methods then return a fallback in case the
 * handler returns.
 */
#include "ui/User.h"

#include "base/Error.h"
#include "base/Ascii.h"
#include "base/Strings.h"
#include "ui/Alert.h"
#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/SavePanel.h"
#include "ui/TableView.h"
#include "ui/Toolbar.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {
namespace {

// Pairs a shown alert with the index of its record, so that recordPressed can fill in the answer
// later. The address serves only for comparison and is never dereferenced. The list is shared by
// the whole program, not held by a User.
std::vector<std::pair<const Alert*, std::size_t>>& openRecords() {
    static std::vector<std::pair<const Alert*, std::size_t>> open;
    return open;
}

}  // namespace

User& User::shared() {
    static User user;
    return user;
}

void User::reset() {
    answers_.clear();
    records_.clear();
    // The indices refer to records_, so both lists have to be emptied together.
    openRecords().clear();
    unexpectedHandler_ = nullptr;
}

void User::willAnswer(Answer answer) { answers_.push_back(std::move(answer)); }

void User::willClick(std::string title, std::optional<std::string> typing) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    answers_.push_back(Answer::click(std::move(title), std::move(typing)));
}

void User::setUnexpectedHandler(std::function<void(const std::string&)> handler) {
    unexpectedHandler_ = std::move(handler);
}

// Returns normally when a handler is set and itself returns, so callers must follow it with a
// fallback value. Without a handler it throws and that fallback is not reached.
void User::unexpected(const std::string& what) {
    if (unexpectedHandler_) unexpectedHandler_(what);
    else throw base::InternalInconsistency("Unexpected: " + what);
}

void User::recordShown(Alert& alert, bool asSheet, const std::string& windowTitle) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    Record record;
    record.kind = asSheet ? "sheet" : "alert";
    record.messageText = alert.messageText();
    record.informativeText = alert.informativeText();
    for (const auto& b : alert.buttons()) record.buttons.push_back(b.title);
    record.windowTitle = windowTitle;
    records_.push_back(record);
    // An alert shown again, or a new one at the same address, would otherwise match its old entry
    // first and have its answer written to the wrong record.
    std::erase_if(openRecords(), [&](const auto& entry) { return entry.first == &alert; });
    openRecords().emplace_back(&alert, records_.size() - 1);
}

void User::recordShown(SavePanel& panel, const std::string& windowTitle) { (void)recordPanel(panel, windowTitle); }

User::Record& User::recordPanel(SavePanel& panel, const std::string& windowTitle) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    Record record;
    record.kind = base::asciiLowercased(panel.kind());
    record.messageText = panel.message();
    // The order matters: answerPanel takes button 0 as the prompt and button 1 as Cancel.
    record.buttons = {panel.prompt(), "Cancel"};
    record.windowTitle = windowTitle;
    records_.push_back(record);
    return records_.back();
}

// Returns the index of the button to press. An answer that names no button gives 0, as do the
// failures in finding one.
std::size_t User::answerAlert(Alert& alert, bool asSheet, const std::string& windowTitle) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Recorded before the queue is looked at, so an alert without an answer still leaves a record.
    recordShown(alert, asSheet, windowTitle);
    if (answers_.empty()) {
        unexpected(alert.describe());
        return 0;
    }
    // The answer is taken off before it is checked; one that does not fit is used up and does not
    // pass to the next alert.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    std::size_t index = 0;
    if (answer.paths) {
        unexpected("a choice of paths for " + alert.describe());
        return 0;
    }
    if (answer.buttonTitle) {
        auto found = alert.indexOfButton(*answer.buttonTitle);
        if (!found) {
            unexpected("no button \"" + *answer.buttonTitle + "\" in " + alert.describe());
            return 0;
        }
        index = *found;
    } else if (answer.buttonIndex) {
        // With two buttons, indices 0 and 1 pass and 2 is refused.
        if (*answer.buttonIndex >= alert.buttons().size()) {
            unexpected("no button " + std::to_string(*answer.buttonIndex) + " in " + alert.describe());
            return 0;
        }
        index = *answer.buttonIndex;
    }
    // Typing comes after the button is settled, so a missing text field is reported but the chosen
    // index is still returned.
    if (answer.typedText) {
        if (!alert.hasAccessoryTextField()) {
            unexpected("no text field to type \"" + *answer.typedText + "\" into in " + alert.describe());
        } else {
            alert.setAccessoryText(*answer.typedText);
            records_.back().typed = *answer.typedText;
        }
    }
    return index;
}

User::PanelChoice User::answerPanel(SavePanel& panel, const std::string& windowTitle) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    (void)recordPanel(panel, windowTitle);
    PanelChoice cancel{kModalResponseCancel, {}};
    // Marks the record as cancelled on the failure paths too, so it agrees with the response
    // returned.
    auto cancelled = [&] {
        records_.back().answer = "Cancel";
        return cancel;
    };
    if (answers_.empty()) {
        unexpected(panel.describe());
        return cancelled();
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    std::optional<std::vector<std::string>> paths = answer.paths;
    // Given paths confirm the panel by themselves, even if the answer also names a button. An
    // answer with no paths, title or index does not confirm, unlike for an alert, where it means
    // the first button.
    bool prompt = paths.has_value() || answer.buttonTitle == panel.prompt() || answer.buttonIndex == std::size_t{0};
    if (!prompt) {
        if (answer.buttonTitle == "Cancel" || answer.buttonIndex == std::size_t{1}) return cancelled();
        unexpected("no button " + (answer.buttonTitle ? "\"" + *answer.buttonTitle + "\"" : std::string("that")) + " in " +
                   panel.describe());
        return cancelled();
    }
    if (!paths) {
        // Confirming without paths takes the panel's own default choice, and having none counts as
        // a failure.
        auto own = panel.defaultChoice();
        if (!own) {
            unexpected("nothing chosen in " + panel.describe());
            return cancelled();
        }
        paths = std::vector<std::string>{*own};
    }
    // The panel can refuse given paths and its own default alike; nothing is recorded as chosen
    // until it has accepted them.
    if (auto refused = panel.refusal(*paths)) {
        unexpected(*refused + " in " + panel.describe());
        return cancelled();
    }
    records_.back().answer = panel.prompt();
    records_.back().chosen = *paths;
    return {kModalResponseOK, std::move(*paths)};
}

// Completes the record made by recordShown. An alert with no open entry is ignored, and the entry
// is erased on the first press, so a second press changes nothing.
void User::recordPressed(const Alert& alert, std::size_t index) {
    auto& open = openRecords();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->first != &alert) continue;
        // An index outside the buttons leaves the answer unset, but the entry is still closed
        // below.
        if (it->second < records_.size() && index < alert.buttons().size())
            records_[it->second].answer = alert.buttons()[index].title;
        open.erase(it);
        return;
    }
}

}  // namespace ui

namespace ui {

void User::click(const std::shared_ptr<View>& view, std::uint64_t flags) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto window = view ? view->window() : nullptr;
    // A null view gives a null window, so the first test stops the chain before view is used.
    if (!window || !window->isVisible() || view->isHiddenOrHasHiddenAncestor()) {
        unexpected("a click on a view that is not on screen: " + (view ? view->describe() : std::string("none")));
        return;
    }
    // Taken once before the press, so the release goes to the same point and window even if the
    // press moves or removes the view.
    Point at = view->centerInWindow();
    Application& app = Application::shared();
    app.dispatchEvent(Event::mouse(EventType::LeftMouseDown, at, window, 1, flags));
    app.dispatchEvent(Event::mouse(EventType::LeftMouseUp, at, window, 1, flags));
}

// Unlike click, a view without a window is quietly ignored, and visibility is not checked.
void User::hover(const std::shared_ptr<View>& view) {
    auto window = view ? view->window() : nullptr;
    if (!window) return;
    Application::shared().dispatchEvent(Event::mouse(EventType::MouseMoved, view->centerInWindow(), window, 0));
}

void User::moveOut(const std::shared_ptr<View>& view) {
    auto window = view ? view->window() : nullptr;
    if (!window) return;
    // The view only supplies the window; the point is fixed at {-1, -1}, whatever the view's
    // position.
    Application::shared().dispatchEvent(Event::mouse(EventType::MouseMoved, {-1, -1}, window, 0));
}

void User::pressKey(std::string characters, std::uint64_t flags) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    Application& app = Application::shared();
    Event down = Event::keyDown(characters, flags, app.keyWindow());
    app.dispatchEvent(down);
    // Copying the press keeps the release on the same window, even if handling the press changes
    // the key window.
    Event up = down;
    up.type = EventType::KeyUp;
    app.dispatchEvent(up);
}

// Presses one key per composed character, so a letter and its combining accent go together.
// Boundaries 0, 1, 2 for "ab" give "a", then "b".
void User::typeText(const std::string& text) {
    auto bounds = base::composedCharacterBoundaries(text);
    for (std::size_t i = 1; i < bounds.size(); ++i) pressKey(text.substr(bounds[i - 1], bounds[i] - bounds[i - 1]));
}

// Walks the path one menu at a time, starting from the main menu when none is given. A missing,
// hidden or disabled item on the way ends the walk with the opened menus closed again.
bool User::chooseMenuItem(const std::vector<std::string>& path, std::shared_ptr<Menu> menu) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    if (!menu) menu = Application::shared().mainMenu();
    std::string walked;
    std::vector<std::shared_ptr<Menu>> opened;
    auto closeAll = [&] {
        // Closes in reverse order, so a submenu closes before the menu it was opened from.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->closeMenu();
    };
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!menu) {
            closeAll();
            unexpected("no menu to choose \"" + path[i] + "\" from" + walked);
            return false;
        }
        // Opened before the lookup, so the title, hidden and enabled states read below are those
        // the item has once its menu is open.
        menu->openMenu();
        opened.push_back(menu);
        auto item = menu->itemWithTitle(path[i]);
        // Grows into the tail of the messages: "File" then "Open" gives " in File > Open".
        walked += (walked.empty() ? " in " : " > ") + path[i];
        if (!item || item->isHidden()) {
            closeAll();
            unexpected("no menu item" + walked);
            return false;
        }
        if (!item->isEnabled()) {
            closeAll();
            unexpected("a disabled menu item" + walked);
            return false;
        }
        if (i + 1 < path.size()) {
            menu = item->submenu();
            continue;
        }
        // The menus are closed first, so the action runs with none of them still open.
        closeAll();
        return menu->performActionForItemAtIndex(static_cast<std::size_t>(menu->indexOfItem(*item)));
    }
    // Reached only with an empty path, since the last step of any other path returns inside the
    // loop.
    closeAll();
    return false;
}

}  // namespace ui

namespace ui {

void User::clickRow(const std::shared_ptr<TableView>& table, std::int64_t row, std::uint64_t flags,
                    std::int64_t clickCount) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto window = table ? table->window() : nullptr;
    if (!window || !window->isVisible() || table->isHiddenOrHasHiddenAncestor()) {
        unexpected("a click on a table that is not on screen: " + (table ? table->describe() : std::string("none")));
        return;
    }
    if (row < 0 || row >= table->numberOfRows()) {
        unexpected("a click on row " + std::to_string(row) + " of " + table->describe());
        return;
    }
    Rect r = table->rectOfRow(row);
    // The middle of the row, computed once, so repeated clicks land on the same point even if the
    // first one moves the rows.
    Point at = table->convertPointToWindow({r.x + r.width / 2, r.y + r.height / 2});
    Application& app = Application::shared();
    // A clickCount of 2 sends press and release with count 1, then again with count 2, as a double
    // click arrives. Zero sends nothing.
    for (std::int64_t click = 1; click <= clickCount; ++click) {
        app.dispatchEvent(Event::mouse(EventType::LeftMouseDown, at, window, click, flags));
        app.dispatchEvent(Event::mouse(EventType::LeftMouseUp, at, window, click, flags));
    }
}

std::uint64_t User::dragRows(const std::shared_ptr<TableView>& table, const std::set<std::int64_t>& rows,
                             std::int64_t row, TableViewDropOperation dropOperation,
                             std::shared_ptr<TableView> destination) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    // Without a destination the rows are dragged within their own table.
    if (!destination) destination = table;
    // A null table is caught on the first pass, before the call below uses it.
    for (const auto& view : {table, destination}) {
        auto window = view ? view->window() : nullptr;
        if (!window || !window->isVisible() || view->isHiddenOrHasHiddenAncestor()) {
            unexpected("a drag on a table that is not on screen: " + (view ? view->describe() : std::string("none")));
            return 0;
        }
    }
    return table->dragRows(rows, *destination, row, dropOperation);
}

}  // namespace ui

namespace ui {

bool User::clickToolbarItem(const std::shared_ptr<Window>& window, const std::string& identifier) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    auto toolbar = window ? window->toolbar() : nullptr;
    if (!toolbar || !window->isVisible() || !toolbar->isVisible()) {
        unexpected("no toolbar on screen to click \"" + identifier + "\" in" +
                   (window ? " " + window->describe() : std::string(" no window")));
        return false;
    }
    auto item = toolbar->itemWithIdentifier(identifier);
    if (!item) {
        unexpected("no toolbar item \"" + identifier + "\" in " + toolbar->describe());
        return false;
    }
    // Brings the enabled state up to date before it is read. Items that do not autovalidate keep
    // the state they were given.
    toolbar->validateVisibleItems();
    if (!item->isEnabled()) {
        unexpected("a disabled toolbar item \"" + identifier + "\" in " + toolbar->describe());
        return false;
    }
    // For an item holding a control, performClick also checks the control's own state, so this can
    // still answer false without a report to unexpected.
    return item->performClick();
}

}  // namespace ui
