#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Window.h"

namespace ui {

// A panel where the person names a file to save: message, prompt, name field, folder, allowed types. Run
// as a sheet on a window or application-modal; ui::User answers it. Main thread only.
class SavePanel : public Window {
public:
    static std::shared_ptr<SavePanel> make();
    SavePanel();

    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& prompt() const { return prompt_; }
    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    const std::string& nameFieldStringValue() const { return name_; }
    void setNameFieldStringValue(std::string name) { name_ = std::move(name); }
    // The folder shown: an absolute path.
    const std::string& directoryURL() const { return directory_; }
    void setDirectoryURL(std::string path) { directory_ = std::move(path); }
    // File name extensions without the dot; empty allows every file.
    const std::vector<std::string>& allowedFileTypes() const { return allowedTypes_; }
    void setAllowedFileTypes(std::vector<std::string> types) { allowedTypes_ = std::move(types); }
    bool canCreateDirectories() const { return canCreateDirectories_; }
    void setCanCreateDirectories(bool can) { canCreateDirectories_ = can; }

    // The chosen path after OK; none before or after Cancel.
    std::optional<std::string> URL() const;
    // Shows the panel as a sheet on window; completion gets kModalResponseOK or kModalResponseCancel.
    void beginSheetModalForWindow(const std::shared_ptr<Window>& window, std::function<void(std::int64_t)> completion);
    // Runs the panel application-modal until it is answered.
    std::int64_t runModal();

    // The toolkit's side: what the person's choice means here. Answers why paths cannot be chosen, or
    // none; the path the prompt button takes without a choice (none when it needs one).
    virtual std::optional<std::string> refusal(const std::vector<std::string>& paths) const;
    virtual std::optional<std::string> defaultChoice() const;
    virtual std::string kind() const { return "Save panel"; }
    // The toolkit's side: the person at the desktop answered (OK with the paths chosen, or Cancel). A
    // choice the panel refuses cancels it. Nothing when the panel is not waiting for the person.
    void answer(std::int64_t response, std::vector<std::string> paths);
    bool awaitsPerson() const { return awaitsPerson_; }
    std::string describe() const override;

protected:
    bool allowsType(const std::string& path) const;
    std::vector<std::string> chosen_;

private:
    // The person's answer is taken once the panel is in front and carried out at the loop's next turn.
    void answerWhenInFront(bool asSheet);
    void finish(std::int64_t response, bool asSheet);

    std::string message_;
    std::string prompt_ = "Save";
    std::string name_;
    std::string directory_;
    std::vector<std::string> allowedTypes_;
    bool canCreateDirectories_ = true;
    bool answered_ = false;
    bool awaitsPerson_ = false;
    std::function<void(std::int64_t)> completion_;
};

}  // namespace ui
