#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Object.h"
#include "model/feed/ZKPFeedSearchList.h"
#include "model/feed/ZKPNoteFeedNode.h"

// The notes of a customer's feed, with the notes that carry a file.
// Every list keeps its own last search text and result (ZKPFeedSearchList); every change of a list drops
// the cached results of the feed.
class ZKPNotesFeed : public base::Object {
public:
    using Node = ZKPNoteFeedNode;
    using List = ZKPFeedSearchList<Node>;
    using NodeList = List::NodeList;
    using ListPtr = List::ListPtr;

    // Files the node into simpleNotes, and into photoNotes when its note carries a file, then drops the
    // cached results.
    void addNoteNode(std::shared_ptr<Node> node);
    // Empties every list and drops the cached results.
    void clearData();
    // Sets every last search result to none; the last search texts stay.
    void clearCaches();

    ListPtr notesWithPhotosFilteredBy(std::string_view filter) { return photoNotes_.filteredBy(filter); }
    ListPtr notesFilteredBy(std::string_view filter) { return simpleNotes_.filteredBy(filter); }

    ListPtr photoNotes() const { return photoNotes_.list(); }
    void setPhotoNotes(NodeList nodes);
    const std::optional<std::string>& lastFilterStringPhoto() const { return photoNotes_.lastFilterString(); }
    void setLastFilterStringPhoto(std::optional<std::string> text) {
        photoNotes_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredPhotoNotesResults() const { return photoNotes_.lastFilteredResults(); }
    void setLastFilteredPhotoNotesResults(ListPtr results) {
        photoNotes_.setLastFilteredResults(std::move(results));
    }
    ListPtr simpleNotes() const { return simpleNotes_.list(); }
    void setSimpleNotes(NodeList nodes);
    const std::optional<std::string>& lastFilterStringSimple() const {
        return simpleNotes_.lastFilterString();
    }
    void setLastFilterStringSimple(std::optional<std::string> text) {
        simpleNotes_.setLastFilterString(std::move(text));
    }
    const ListPtr& lastFilteredSimpleNotesResults() const { return simpleNotes_.lastFilteredResults(); }
    void setLastFilteredSimpleNotesResults(ListPtr results) {
        simpleNotes_.setLastFilteredResults(std::move(results));
    }

    static const base::Class& runtimeClass;

private:
    List photoNotes_;
    List simpleNotes_;
};
