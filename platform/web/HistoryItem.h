#pragma once

#include <memory>
#include <string>

namespace web {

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
