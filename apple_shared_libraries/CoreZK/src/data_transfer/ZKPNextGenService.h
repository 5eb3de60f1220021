#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Value.h"
#include "data_transfer/ZKPServiceProxy.h"

namespace base {
class DateFormatter;
}

// The base of the next-generation (bank-feed) JSON service clients: the service's day and timestamp forms
// and the reading of JSON objects into model objects. Class operations only.
class ZKPNextGenService : public ZKPServiceProxy {
public:
    // "yyyy-MM-dd" and "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'", in UTC, POSIX locale and Gregorian calendar; made
    // once and shared.
    static const base::DateFormatter& shortISO8601Formatter();
    static const base::DateFormatter& longISO8601DateFormatter();

    // The UTC day of the date ("yyyy-MM-dd").
    static std::string dateOnlyStringFromDate(base::Date date);
    static std::string iso8601DateStringFromDate(base::Date date);
    // The long form when the text ends in "Z", else the short form; none when it does not parse.
    static std::optional<base::Date> dateFromDateString(std::string_view text);
    // The text before the first "T" read as a transaction day: 12:00 UTC of it.
    static std::optional<base::Date> dateOnlyDateFromDateString(const std::optional<std::string>& text);
    // Milliseconds since 1970 (a number or numeric text).
    static base::Date dateFromTimestamp(const base::Value& milliseconds);
    // Milliseconds since 1970, truncated toward zero.
    static std::uint64_t timestampFromDate(base::Date date);

    // A new T filled by its entityFromNextGenMap.
    template <class T>
    static std::shared_ptr<T> getEntityOfClass(const base::Dictionary& json) {
        auto entity = std::make_shared<T>();
        entity->entityFromNextGenMap(json);
        return entity;
    }
    // One entity per element that is an object, in order; never none.
    template <class T>
    static std::vector<std::shared_ptr<T>> getEntitiesOfClass(const base::Array& json) {
        std::vector<std::shared_ptr<T>> entities;
        entities.reserve(json.size());
        for (const base::Value& element : json)
            if (const base::Dictionary* map = element.asDictionary())
                if (auto entity = getEntityOfClass<T>(*map)) entities.push_back(std::move(entity));
        return entities;
    }

    std::string className() const override { return "ZKPNextGenService"; }
};
