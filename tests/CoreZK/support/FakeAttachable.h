/*
 * Gives tests an attachable whose answers come straight from three public optionals that the test
 * sets. Full and thumbnail reads answer the same bytes, the temporary download address is always
 * absent and expired, and the fetch calls return without ever calling their delegate.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "model/attachables/ZKPAttachable.h"

namespace accountingtest {

// An attachable held in memory: a file name, an id and bytes; it fetches nothing.
class FakeAttachable : public ZKPAttachable {
public:
    std::optional<base::Data> fileData() const override { return data; }
    std::optional<base::Data> thumbnailData() const override { return data; }
    std::optional<std::string> fileName() const override { return name; }
    std::optional<std::string> internalId() const override { return id; }
    // Depends on the name alone: with bytes but no name this is false, and an empty name still
    // counts.
    bool hasAttachment() const override { return name.has_value(); }
    // A missing part becomes an empty string, so id "5" without a type gives "5-", and two missing
    // parts give "-".
    std::string cacheKeyForType(const std::optional<std::string>& type) const override {
        return id.value_or("") + "-" + type.value_or("");
    }
    std::optional<std::string> getTempDownloadURIFromCacheForImageType(const std::string&) const override {
        return std::nullopt;
    }
    bool temporaryDownloadUriHasExpired(const std::optional<std::string>&) const override { return true; }
    void setUriFetcherDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate>) override {}
    void fetchTemporaryDownloadUriWithDelegate(std::weak_ptr<ZKPAttachableTemporaryDownloadUriFetcherDelegate>,
                                               const std::string&) override {}
    void attachableData(std::weak_ptr<ZKPAttachableDataFetcherDelegate>, const std::string&,
                        DownloadProgressBlock) override {}

    std::shared_ptr<base::Object> copy() const override { return std::make_shared<FakeAttachable>(*this); }

    std::optional<std::string> name;
    std::optional<std::string> id;
    std::optional<base::Data> data;
};

}  // namespace accountingtest
