/*
 * Passes on one answer at most: result_ is cleared before the call, so answering again from inside
 * the callback does nothing.
 */
#include "web/OpenPanelResultListener.h"

namespace web {

OpenPanelResultListener::~OpenPanelResultListener() {
    if (result_) answer(std::nullopt);
}

void OpenPanelResultListener::answer(std::optional<std::vector<std::string>> paths) {
    if (!result_) return;
    auto result = std::move(result_);
    result_ = nullptr;
    result(std::move(paths));
}

}  // namespace web
