/*
 * Registers the four fields shared by the flat feed records with the runtime class, binding each
 * property name directly to its private member.
 */
#include "model/feed/ZKPFeedEntityBase.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPFeedEntityBase::runtimeClass = base::ClassBuilder<ZKPFeedEntityBase>::lazy(
    "ZKPFeedEntityBase", [](base::ClassBuilder<ZKPFeedEntityBase>& c) {
        c.property("id", &ZKPFeedEntityBase::id_)
            .property("lastUpdateTime", &ZKPFeedEntityBase::lastUpdateTime_)
            .property("entityHasBeenEdited", &ZKPFeedEntityBase::entityHasBeenEdited_)
            .property("syncToken", &ZKPFeedEntityBase::syncToken_);
    });
