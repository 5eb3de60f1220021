/*
 * Builds the display texts of a job from its own name, its parent and its top customer. The short
 * forms pick their localized format by whether the direct parent is itself exactly a job; the path
 * forms climb the parents and join the names with colons.
 */
#include "base/Format.h"
#include "model/accounting/ZKPJob.h"
#include "model/accounting/ZKPParentChainGuard.h"
#include "model/accounting/ZKPTrackingHierarchy.h"
#include "utilities/ZKPLogger.h"

std::string ZKPJob::topLevelAndJobOnlyFormat() const {
    const auto top = topLevelCustomer();
    const bool multilevel = zkpIsExactlyJob(parent().get());
    const std::string format =
        multilevel ? zkptracking::localizedText("TRANSACTION.DETAIL.MULTILEVEL.JOB", "\n... %@")
                   : zkptracking::localizedText("TRANSACTION.DETAIL.ONELEVEL.JOB", "\n%@");
    // Without a top customer the text starts with the format's line break. With the format given
    // here, job "C" under job "B" under customer "A" gives "A", then "... C" on a new line.
    return (top ? top->name().value_or("") : std::string()) + base::format(format, name());
}

std::string ZKPJob::jobOnlyFormat() const {
    if (zkpIsExactlyJob(parent().get()))
        return base::format(zkptracking::localizedText("TRANSACTION.DETAIL.MULTILEVEL.JOBONLY", "...%@"), name());
    return name().value_or("");
}

ZKPContact::OptionalString ZKPJob::fullPathName() const {
    if (level() == 0) ZKP_LOG_ERROR("Job level should be greater than 0.");
    std::string path = name().value_or("");
    ZKPParentChainGuard guard("fullPathName");
    (void)guard.firstMeeting(this);  // the start is met for the first time
    const ZKPCustomer* current = this;
    std::shared_ptr<ZKPCustomer> holder;
    while (current->level() != 0 && current->parent()) {
        // The holder owns the ancestor that the plain pointer refers to during the next round.
        holder = current->parent();
        if (!guard.firstMeeting(holder.get())) break;
        path = base::format("%@%@%@", holder->name().value_or(""), ":", path);
        current = holder.get();
    }
    return path;
}

ZKPContact::OptionalString ZKPJob::fullPathNameOfParent() const {
    const std::uint64_t depth = level();
    if (depth == 0) return std::string();
    const auto above = parent();
    if (!above) return std::string();
    // At depth 1 no ancestor is a job, so the parent's name is its whole path.
    if (depth == 1) return above->name();
    return above->fullPathName();
}
