#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/feed/ZKPFeedNode.h"

// One list of a feed with its search cache: the list, in the order its nodes were added, the last search
// text and the last search result. Narrowing is meant for typing: the same text again answers the last
// result, a text that only extends the last one (and reads as no date) narrows the last result, and any
// other text scans the whole list.
//
// The lists it hands out are read-only to callers and stay as they were handed out: a change of the list
// after a caller took it makes a new list (the caller keeps its snapshot).
template <class Node>
class ZKPFeedSearchList {
public:
    using NodeList = std::vector<std::shared_ptr<Node>>;
    using ListPtr = std::shared_ptr<const NodeList>;

    ZKPFeedSearchList() : list_(std::make_shared<NodeList>()) {}

    ListPtr list() const { return list_; }
    std::size_t size() const { return list_->size(); }
    const std::optional<std::string>& lastFilterString() const { return lastFilterString_; }
    // None when no search result is kept.
    const ListPtr& lastFilteredResults() const { return lastFilteredResults_; }

    // The setters change only their own field; the feed drops its cached results after a change of a list.
    void setList(NodeList nodes) { list_ = std::make_shared<NodeList>(std::move(nodes)); }
    void setLastFilterString(std::optional<std::string> text) { lastFilterString_ = std::move(text); }
    void setLastFilteredResults(ListPtr results) { lastFilteredResults_ = std::move(results); }

    void append(std::shared_ptr<Node> node) { writableList().push_back(std::move(node)); }
    void removeAll() { list_ = std::make_shared<NodeList>(); }
    void dropResult() { lastFilteredResults_.reset(); }

    // The list narrowed by the filter; the list itself for an empty filter, which also forgets the last
    // text and result.
    ListPtr filteredBy(std::string_view filter) {
        if (filter.empty()) {
            lastFilterString_.reset();
            lastFilteredResults_.reset();
            return list_;
        }
        if (lastFilteredResults_ && lastFilterString_ && filter == *lastFilterString_)
            return lastFilteredResults_;
        const std::optional<base::Date> date = ZKPFeedNode::dateFromFilter(filter);
        const bool extends = lastFilterString_ && lastFilteredResults_ && !date &&
                             filter.starts_with(std::string_view(*lastFilterString_));
        const ListPtr source = extends ? lastFilteredResults_ : list_;
        auto results = std::make_shared<NodeList>();
        results->reserve(source->size());
        const ZKPFeedNode::SearchScope search;
        for (const auto& node : *source) {
            if (node->matchesFilterOrDate(filter, date)) results->push_back(node);
        }
        lastFilterString_ = std::string(filter);
        lastFilteredResults_ = std::move(results);
        return lastFilteredResults_;
    }

private:
    // The list, copied first when a caller still holds it.
    NodeList& writableList() {
        if (list_.use_count() > 1) list_ = std::make_shared<NodeList>(*list_);
        return *list_;
    }

    std::shared_ptr<NodeList> list_;
    std::optional<std::string> lastFilterString_;
    ListPtr lastFilteredResults_;
};
