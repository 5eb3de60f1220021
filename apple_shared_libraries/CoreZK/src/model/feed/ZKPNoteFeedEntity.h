#pragma once

#include "model/feed/ZKPFeedEntityBase.h"

// A flat feed record of a note: its text.
class ZKPNoteFeedEntity : public ZKPFeedEntityBase {
public:
    const OptionalString& note() const { return note_; }
    void setNote(OptionalString v) { note_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString note_;
};
