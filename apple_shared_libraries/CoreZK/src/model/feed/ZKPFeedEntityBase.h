#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"

// The fields every flat feed record carries: the entity's internal id, its last update time, whether it was
// changed locally since it was read, and the service's version token.
class ZKPFeedEntityBase : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDate = std::optional<base::Date>;
    using OptionalDecimal = std::optional<base::Decimal>;

    const OptionalString& id() const { return id_; }
    void setId(OptionalString v) { id_ = std::move(v); }
    const OptionalDate& lastUpdateTime() const { return lastUpdateTime_; }
    void setLastUpdateTime(OptionalDate v) { lastUpdateTime_ = std::move(v); }
    bool entityHasBeenEdited() const { return entityHasBeenEdited_; }
    void setEntityHasBeenEdited(bool v) { entityHasBeenEdited_ = v; }
    const OptionalString& syncToken() const { return syncToken_; }
    void setSyncToken(OptionalString v) { syncToken_ = std::move(v); }

    static const base::Class& runtimeClass;

private:
    OptionalString id_;
    OptionalDate lastUpdateTime_;
    bool entityHasBeenEdited_ = false;
    OptionalString syncToken_;
};
