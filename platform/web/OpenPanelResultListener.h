#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace web {

// The answer to a page's file-upload button: the chosen files, or cancel. Once; a listener dropped
// without an answer cancels.
class OpenPanelResultListener {
public:
    using Result = std::function<void(std::optional<std::vector<std::string>>)>;
    explicit OpenPanelResultListener(Result result) : result_(std::move(result)) {}
    ~OpenPanelResultListener();
    OpenPanelResultListener(const OpenPanelResultListener&) = delete;
    OpenPanelResultListener& operator=(const OpenPanelResultListener&) = delete;

    void chooseFilename(const std::string& path) { answer(std::vector<std::string>{path}); }
    void chooseFilenames(const std::vector<std::string>& paths) { answer(paths); }
    void cancel() { answer(std::nullopt); }

private:
    void answer(std::optional<std::vector<std::string>> paths);
    Result result_;
};

}  // namespace web
