#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/SavePanel.h"

namespace ui {

// A panel where the person chooses existing files or folders: files only by default, one at a time
// unless multiple selection is allowed.
class OpenPanel : public SavePanel {
public:
    static std::shared_ptr<OpenPanel> make();
    OpenPanel();

    bool canChooseFiles() const { return canChooseFiles_; }
    void setCanChooseFiles(bool can) { canChooseFiles_ = can; }
    bool canChooseDirectories() const { return canChooseDirectories_; }
    void setCanChooseDirectories(bool can) { canChooseDirectories_ = can; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    // The chosen paths after OK, in the order chosen.
    const std::vector<std::string>& URLs() const { return chosen_; }

    std::optional<std::string> refusal(const std::vector<std::string>& paths) const override;
    std::optional<std::string> defaultChoice() const override { return std::nullopt; }
    std::string kind() const override { return "Open panel"; }
    std::string describe() const override;

private:
    bool canChooseFiles_ = true;
    bool canChooseDirectories_ = false;
    bool allowsMultipleSelection_ = false;
};

}  // namespace ui
