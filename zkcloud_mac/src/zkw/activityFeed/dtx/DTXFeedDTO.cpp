/*
 * Archives the count as a boxed object and reads it back under the same key, so changing kCountKey
 * would lose the count in existing archives.
 */
#include "zkw/activityFeed/dtx/DTXFeedDTO.h"

#include "base/ClassBuilder.h"
#include "base/Coder.h"

const base::Class& DTXFeedDTO::runtimeClass =
    base::ClassBuilder<DTXFeedDTO>::lazy("DTXFeedDTO", [](auto&) {});

void DTXFeedDTO::encodeWithCoder(base::Coder& coder) const {
    coder.encodeObject(base::Value(numUnacceptedTransactions_), kCountKey);
}

bool DTXFeedDTO::initWithCoder(base::Coder& coder) {
    numUnacceptedTransactions_ = coder.decodeObjectForKey(kCountKey).integerValue();
    return true;
}
