#include "ui/User.h"

#include "base/Error.h"
#include "ui/Alert.h"

namespace ui {
namespace {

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

void User::unexpected(const std::string& what) {
    if (unexpectedHandler_) unexpectedHandler_(what);
    else throw base::InternalInconsistency("Unexpected: " + what);
}

std::size_t User::answerAlert(Alert& alert, bool asSheet, const std::string& windowTitle) {
    ZK_DCHECK_ON_SEQUENCE(sequence_);
    Record record;
    record.kind = asSheet ? "sheet" : "alert";
    record.messageText = alert.messageText();
    record.informativeText = alert.informativeText();
    for (const auto& b : alert.buttons()) record.buttons.push_back(b.title);
    record.windowTitle = windowTitle;
    records_.push_back(record);
    std::erase_if(openRecords(), [&](const auto& entry) { return entry.first == &alert; });
    openRecords().emplace_back(&alert, records_.size() - 1);

    if (answers_.empty()) {
        unexpected(alert.describe());
        return 0;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    std::size_t index = 0;
    if (answer.buttonTitle) {
        auto found = alert.indexOfButton(*answer.buttonTitle);
        if (!found) {
            unexpected("no button \"" + *answer.buttonTitle + "\" in " + alert.describe());
            return 0;
        }
        index = *found;
    } else if (answer.buttonIndex) {
        if (*answer.buttonIndex >= alert.buttons().size()) {
            unexpected("no button " + std::to_string(*answer.buttonIndex) + " in " + alert.describe());
            return 0;
        }
        index = *answer.buttonIndex;
    }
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

void User::recordPressed(const Alert& alert, std::size_t index) {
    auto& open = openRecords();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->first != &alert) continue;
        if (it->second < records_.size() && index < alert.buttons().size())
            records_[it->second].answer = alert.buttons()[index].title;
        open.erase(it);
        return;
    }
}

}  // namespace ui
