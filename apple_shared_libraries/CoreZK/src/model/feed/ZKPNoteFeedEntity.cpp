/*
 * Registers the note record's runtime class on top of ZKPFeedEntityBase, exposing its text as the
 * property "note".
 */
#include "model/feed/ZKPNoteFeedEntity.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPNoteFeedEntity::runtimeClass =
    base::ClassBuilder<ZKPNoteFeedEntity, ZKPFeedEntityBase>::lazy(
        "ZKPNoteFeedEntity", [](base::ClassBuilder<ZKPNoteFeedEntity, ZKPFeedEntityBase>& c) {
            c.property("note", &ZKPNoteFeedEntity::note_);
        });
