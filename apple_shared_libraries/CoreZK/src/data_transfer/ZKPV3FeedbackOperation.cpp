/*
 * Registers the four feedback fields by name and keeps the operation's item empty, so v3Map()
 * returns a dictionary without even "bId".
 */
#include "data_transfer/ZKPV3FeedbackOperation.h"

#include "base/ClassBuilder.h"

const base::Class& ZKPV3FeedbackOperation::runtimeClass =
    base::ClassBuilder<ZKPV3FeedbackOperation, ZKPV3Operation>::lazy(
        "ZKPV3FeedbackOperation", [](base::ClassBuilder<ZKPV3FeedbackOperation, ZKPV3Operation>& c) {
            c.property("comment", &ZKPV3FeedbackOperation::comment_)
                .property("phoneNumber", &ZKPV3FeedbackOperation::phoneNumber_)
                .property("email", &ZKPV3FeedbackOperation::email_)
                .property("canContactUser", &ZKPV3FeedbackOperation::canContactUser_);
        });

// The cast only silences the unused-parameter warning. Calling the base version here would add the
// id and the entity to the item.
void ZKPV3FeedbackOperation::fillV3Map(base::Dictionary& map) const { (void)map; }
