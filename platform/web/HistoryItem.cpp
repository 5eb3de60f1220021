/*
 * Stores the URL, title and visit time exactly as given, without checking them.
 */
#include "web/HistoryItem.h"

namespace web {

HistoryItem::HistoryItem(std::string urlString, std::string title, double lastVisitedTimeInterval)
    : urlString_(std::move(urlString)), title_(std::move(title)), lastVisited_(lastVisitedTimeInterval) {}

}  // namespace web
