#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/SequenceChecker.h"

namespace ui {

class Alert;
class Menu;
class SavePanel;
class TableView;
class Window;
class View;
enum class TableViewDropOperation;

// The person at the screen, scripted: a queue of answers for what the application shows, a record of
// everything shown, and a report when something is shown that nobody expected. Main thread only.
class User {
public:
    // One answer: a button by title or by index, optionally typing into the text field first.
    struct Answer {
        std::optional<std::string> buttonTitle;
        std::optional<std::size_t> buttonIndex;
        std::optional<std::string> typedText;
        std::optional<std::vector<std::string>> paths;  // open and save panels: what is chosen

        static Answer click(std::string title, std::optional<std::string> typing = std::nullopt) {
            return {std::move(title), std::nullopt, std::move(typing), std::nullopt};
        }
        static Answer clickAt(std::size_t index, std::optional<std::string> typing = std::nullopt) {
            return {std::nullopt, index, std::move(typing), std::nullopt};
        }
        // Chooses paths in an open panel (one in a save panel) and presses its prompt button.
        static Answer choose(std::vector<std::string> paths) {
            return {std::nullopt, std::nullopt, std::nullopt, std::move(paths)};
        }
    };

    // What was shown and what the person did.
    struct Record {
        std::string kind;  // "alert", "sheet", "open panel", "save panel"
        std::string messageText;
        std::string informativeText;
        std::vector<std::string> buttons;
        std::string windowTitle;          // sheets: the window's title
        std::string answer;               // the button pressed; empty while unanswered
        std::optional<std::string> typed;  // text typed into the field
        std::vector<std::string> chosen;   // panels: the paths chosen
    };

    static User& shared();
    // Forgets answers and records and puts back the default report.
    void reset();

    void willAnswer(Answer answer);
    void willClick(std::string title, std::optional<std::string> typing = std::nullopt);
    void willChoose(std::vector<std::string> paths) { willAnswer(Answer::choose(std::move(paths))); }
    std::size_t pendingAnswers() const { return answers_.size(); }
    const std::vector<Record>& records() const { return records_; }

    // Called with a description of anything shown that no answer was queued for (or that the answer does
    // not fit). The default throws base::InternalInconsistency with "Unexpected: " and the description.
    void setUnexpectedHandler(std::function<void(const std::string&)> handler);

    // A click (mouse down and up) at the centre of view in its window, through the application's dispatch.
    void click(const std::shared_ptr<View>& view, std::uint64_t modifierFlags = 0);
    // The pointer moves to the centre of view (tracking areas see it enter), or out of the window.
    void hover(const std::shared_ptr<View>& view);
    void moveOut(const std::shared_ptr<View>& view);
    // A key press (down and up) with modifiers, through the application's dispatch: monitors, key
    // equivalents, the key window's first responder.
    void pressKey(std::string characters, std::uint64_t modifierFlags = 0);
    // Key presses, one per composed character.
    void typeText(const std::string& text);
    // Chooses an item by the titles on the way ("Edit", "Copy") in menu (the main menu when none): each
    // menu is validated as it opens. A missing or disabled item is reported; answers whether the action went.
    bool chooseMenuItem(const std::vector<std::string>& path, std::shared_ptr<Menu> menu = nullptr);
    // A click on the toolbar item of window with identifier. A missing or disabled item (after a
    // validation pass) is reported; answers whether the action went.
    bool clickToolbarItem(const std::shared_ptr<Window>& window, const std::string& identifier);
    // A click at the centre of a table's row (Command toggles, Shift extends where the table allows several
    // rows; two clicks send the double action). A row the table does not show is reported.
    void clickRow(const std::shared_ptr<TableView>& table, std::int64_t row, std::uint64_t modifierFlags = 0,
                  std::int64_t clickCount = 1);
    // Drags rows of table and drops them on destination (the table itself when none) at row. Answers the
    // drag operation done.
    std::uint64_t dragRows(const std::shared_ptr<TableView>& table, const std::set<std::int64_t>& rows,
                           std::int64_t row, TableViewDropOperation dropOperation,
                           std::shared_ptr<TableView> destination = nullptr);

    // The toolkit's side: alert was just shown (as a sheet on windowTitle when asSheet). Answers the index
    // of the button to press, and types the queued text into its field. Without an answer that fits, the
    // report is made and the first button is pressed.
    std::size_t answerAlert(Alert& alert, bool asSheet, const std::string& windowTitle);
    // The toolkit's side: panel was just shown in front (as a sheet on windowTitle when it has one).
    // Answers OK with the chosen paths, or Cancel. A choice the panel cannot take, an answer that does
    // not fit and no answer at all are reported and cancel the panel; the prompt button without a choice
    // takes the panel's own (the name in the folder of a save panel).
    struct PanelChoice {
        std::int64_t response = 0;
        std::vector<std::string> paths;
    };
    PanelChoice answerPanel(SavePanel& panel, const std::string& windowTitle);
    // The toolkit's side: alert or panel was just shown for the person at the desktop to answer (no answer is
    // queued): recorded, unanswered, as answerAlert and answerPanel record.
    void recordShown(Alert& alert, bool asSheet, const std::string& windowTitle);
    void recordShown(SavePanel& panel, const std::string& windowTitle);
    // The answer of the last record (called when the alert is pressed).
    void recordPressed(const Alert& alert, std::size_t index);

private:
    User() = default;
    void unexpected(const std::string& what);
    Record& recordPanel(SavePanel& panel, const std::string& windowTitle);

    base::SequenceChecker sequence_{base::SequenceChecker::Bind::OnFirstUse};  // main thread only
    std::deque<Answer> answers_;
    std::vector<Record> records_;
    std::function<void(const std::string&)> unexpectedHandler_;
};

}  // namespace ui
