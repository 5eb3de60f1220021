/*
 * Declares a report whose result is a list of shared attachments, filled by generate and read or
 * replaced through its accessors.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "reports/ZKPReport.h"

class ZKPAttachable;

// The feed attachments that belong to nothing, newest change first. Every reload regenerates it.
class ZKPUnassignedNotesFeedReport : public ZKPReport {
public:
    using AttachableList = std::vector<std::shared_ptr<ZKPAttachable>>;

    ZKPUnassignedNotesFeedReport() : ZKPReport(true) {}

    std::string className() const override { return "ZKPUnassignedNotesFeedReport"; }
    static const base::Class& runtimeClass;

    void generate() override;

    // Returns the member itself, not a copy: generate and the setter replace its contents, so copy
    // the list to keep it longer.
    const AttachableList& unassignedNotesFeed() const { return unassignedNotesFeed_; }
    void setUnassignedNotesFeed(AttachableList v) { unassignedNotesFeed_ = std::move(v); }

private:
    AttachableList unassignedNotesFeed_;
};
