#pragma once

#include <memory>
#include <string>

#include <string_view>

namespace web {

// Posted when the main frame's current history item changed (its title came); object: the web view.
inline constexpr std::string_view kWebHistoryItemChangedNotification = "WebHistoryItemChangedNotification";

// One entry of a back/forward list: the URL, the title the page had and when it was last visited.
class HistoryItem {
public:
    HistoryItem(std::string urlString, std::string title, double lastVisitedTimeInterval);

    const std::string& urlString() const { return urlString_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    double lastVisitedTimeInterval() const { return lastVisited_; }
    void setLastVisitedTimeInterval(double interval) { lastVisited_ = interval; }

private:
    std::string urlString_;
    std::string title_;
    double lastVisited_;
};

}  // namespace web
