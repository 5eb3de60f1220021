/*
 * Keeps a feed's notes in one list and those with a file in a second one too, dropping both search
 * results after each change.
 */
#include "model/feed/ZKPNotesFeed.h"

#include "base/ClassBuilder.h"
#include "model/attachables/ZKPAttachable.h"

const base::Class& ZKPNotesFeed::runtimeClass =
    base::ClassBuilder<ZKPNotesFeed>::lazy("ZKPNotesFeed", [](base::ClassBuilder<ZKPNotesFeed>&) {});

void ZKPNotesFeed::clearCaches() {
    photoNotes_.dropResult();
    simpleNotes_.dropResult();
}

void ZKPNotesFeed::clearData() {
    photoNotes_.removeAll();
    simpleNotes_.removeAll();
    clearCaches();
}

void ZKPNotesFeed::setPhotoNotes(NodeList nodes) {
    photoNotes_.setList(std::move(nodes));
    clearCaches();
}

void ZKPNotesFeed::setSimpleNotes(NodeList nodes) {
    simpleNotes_.setList(std::move(nodes));
    clearCaches();
}

void ZKPNotesFeed::addNoteNode(std::shared_ptr<Node> node) {
    // A note with a file lands in both lists; this append must precede the move, which leaves node
    // null.
    if (node->attachable() && node->attachable()->hasAttachment()) photoNotes_.append(node);
    simpleNotes_.append(std::move(node));
    clearCaches();
}
