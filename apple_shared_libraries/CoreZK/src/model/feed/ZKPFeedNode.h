#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Class.h"
#include "base/Date.h"
#include "base/Decimal.h"
#include "base/Object.h"
#include "model/feed/ZKPFeedNodeDelegate.h"

namespace base {
class NumberFormatter;
}

class ZKPAttachable;

// One entry of a customer or company feed. A search text matches when it occurs in one of the node's
// texts, letter case ignored (accents and widths count); amounts are also tried without the shared currency
// formatter's grouping separators; a date read from the search text matches the node's days.
//
// Days and moments: a change or creation time is a moment and matches the date's local day, and, when the
// date falls on today, its hour and minute; a held day (transaction, due or expiry date, at 12:00 UTC)
// matches by its UTC day and never by a time of day.
class ZKPFeedNode : public base::Object {
public:
    using OptionalString = std::optional<std::string>;
    using OptionalDate = std::optional<base::Date>;

    ZKPFeedNode() = default;

    // The entry is new rather than changed.
    virtual bool isNew() const { return false; }
    virtual bool isDeleted() const { return isDeleted_; }
    void setIsDeleted(bool v) { isDeleted_ = v; }
    virtual OptionalDate dateModified() const { return dateModified_; }
    void setDateModified(OptionalDate v) { dateModified_ = v; }
    virtual OptionalDate dateCreated() const { return dateCreated_; }
    void setDateCreated(OptionalDate v) { dateCreated_ = v; }
    const std::weak_ptr<ZKPFeedNodeDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ZKPFeedNodeDelegate> v) { delegate_ = std::move(v); }
    const std::shared_ptr<ZKPAttachable>& attachable() const { return attachable_; }
    void setAttachable(std::shared_ptr<ZKPAttachable> v) { attachable_ = std::move(v); }
    const OptionalString& fullInfoString() const { return fullInfoString_; }
    void setFullInfoString(OptionalString v) { fullInfoString_ = std::move(v); }
    const OptionalString& fullDateString() const { return fullDateString_; }
    void setFullDateString(OptionalString v) { fullDateString_ = std::move(v); }
    // Shown, never searched.
    const OptionalString& partialDateString() const { return partialDateString_; }
    void setPartialDateString(OptionalString v) { partialDateString_ = std::move(v); }
    const OptionalString& additionalSearchString() const { return additionalSearchString_; }
    void setAdditionalSearchString(OptionalString v) { additionalSearchString_ = std::move(v); }

    bool matchesFilter(std::string_view filter) const { return matchesFilterOrDate(filter, std::nullopt); }
    // The base match: fullInfoString, the same without grouping separators, additionalSearchString, the
    // same without grouping separators, fullDateString; the date is not used here.
    virtual bool matchesFilterOrDate(std::string_view filter, OptionalDate date) const;
    // The first date of the text (ZKPDateDetector); a time of day alone is that time today.
    static OptionalDate dateFromFilter(std::string_view filter);

    // While one lives, the matches on its thread take the shared currency formatter and its grouping
    // separator as they were when it began, instead of asking for them at every node: for one search over
    // a whole list.
    class SearchScope {
    public:
        SearchScope();
        ~SearchScope();
        SearchScope(const SearchScope&) = delete;
        SearchScope& operator=(const SearchScope&) = delete;

    private:
        friend class ZKPFeedNode;
        const SearchScope* outer_;  // the search it is nested in, if any
        std::shared_ptr<base::NumberFormatter> formatter_;
        std::string separator_;
    };

    // Empties the searched texts and gives the node a new, empty attachable.
    virtual void clearUserFields();

    // "<parent>; dateCreated=…; dateModified=…; isNew=YES|NO; fullInfoString=…; fullDateString=…;
    // additionalSearchString=…".
    std::string description() const override;

    static const base::Class& runtimeClass;

protected:
    // The filter occurs in the text, letter case ignored; an absent or empty text holds nothing.
    static bool textContains(const OptionalString& text, std::string_view filter);
    static bool stringContains(std::string_view text, std::string_view filter);
    // The same, then the text without the shared currency formatter's grouping separators.
    static bool textOrUngroupedContains(std::string_view text, std::string_view filter);
    // The shared currency formatter's text of the amount (zero when absent) holds the filter, with or
    // without its grouping separators.
    static bool amountContains(const std::optional<base::Decimal>& amount, std::string_view filter);
    // A moment's local day is the date's local day.
    static bool momentOnDay(const OptionalDate& moment, base::Date date);
    // A held day (12:00 UTC) read by its UTC day is the date's local day.
    static bool heldDayOnDay(const OptionalDate& day, base::Date date);
    // The date falls on today and the moment has its hour and minute.
    static bool momentAtTimeOfToday(const OptionalDate& moment, base::Date date);
    bool delegateMatches(std::string_view filter) const;

private:
    bool isDeleted_ = false;
    OptionalDate dateModified_;
    OptionalDate dateCreated_;
    std::weak_ptr<ZKPFeedNodeDelegate> delegate_;
    std::shared_ptr<ZKPAttachable> attachable_;
    OptionalString fullInfoString_;
    OptionalString fullDateString_;
    OptionalString partialDateString_;
    OptionalString additionalSearchString_;
};
