#include "ui/OpenPanel.h"

#include <filesystem>
#include <system_error>

namespace ui {

std::shared_ptr<OpenPanel> OpenPanel::make() {
    auto panel = std::make_shared<OpenPanel>();
    panel->registerWithApplication();
    return panel;
}

OpenPanel::OpenPanel() { setPrompt("Open"); }

std::optional<std::string> OpenPanel::refusal(const std::vector<std::string>& paths) const {
    if (paths.empty()) return std::string("nothing chosen");
    if (paths.size() > 1 && !allowsMultipleSelection_) return std::string("several chosen where one is allowed");
    for (const auto& path : paths) {
        std::error_code error;
        auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) return "\"" + path + "\" does not exist";
        bool folder = std::filesystem::is_directory(status);
        if (folder && !canChooseDirectories_) return "\"" + path + "\" is a folder";
        if (!folder && !canChooseFiles_) return "\"" + path + "\" is a file";
        if (!folder && !allowsType(path)) return "\"" + path + "\" is not of an allowed type";
    }
    return std::nullopt;
}

std::string OpenPanel::describe() const {
    std::string out = SavePanel::describe();
    std::string choices;
    if (canChooseFiles_) choices += " files";
    if (canChooseDirectories_) choices += " folders";
    if (allowsMultipleSelection_) choices += " multiple";
    return out.insert(out.find(" buttons: "), choices);
}

}  // namespace ui
