/*
 * Fills the report by asking the attachment accessor for the feed of no entity, which is the null
 * argument, and replaces the former list on each run.
 */
#include "reports/ZKPUnassignedNotesFeedReport.h"

#include "base/ClassBuilder.h"
#include "data_provider/data_accessor/ZKPAttachableDA.h"
#include "model/attachables/ZKPAttachable.h"

const base::Class& ZKPUnassignedNotesFeedReport::runtimeClass =
    base::ClassBuilder<ZKPUnassignedNotesFeedReport, ZKPReport>::lazy("ZKPUnassignedNotesFeedReport",
                                                                      [](auto&) {});

void ZKPUnassignedNotesFeedReport::generate() {
    auto attachables = ZKPDataAccessor::accessor<ZKPAttachableDA>();
    // A missing accessor and a missing result both become an empty list, so entries of an earlier
    // run never linger.
    unassignedNotesFeed_ = attachables
                               ? attachables->feedAttachablesForEntity(nullptr).value_or(AttachableList{})
                               : AttachableList{};
}
