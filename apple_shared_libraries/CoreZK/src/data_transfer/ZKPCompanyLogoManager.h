#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Data.h"
#include "base/Error.h"
#include "base/Object.h"
#include "data_provider/ZKPDataManagerDelegate.h"

// Told the result of a logo fetch, and of a failed upload or delete. On the main queue, except for the
// answers a fetch gives at once (no logo URL, a cached logo, demo mode, offline), which come on the caller's
// thread.
class ZKPCompanyLogoManagerDelegate {
public:
    virtual ~ZKPCompanyLogoManagerDelegate() = default;
    virtual void companyLogoFetched(const std::optional<base::Data>& logo, const std::optional<base::Error>& error) = 0;
};

// Fetches the company logo (from the image cache, else from the company's logo URL, shrunk to at most 1024
// pixels on its longer side and kept as PNG), uploads and deletes it through the data manager, and owns
// the names under which the logo lives. Process-wide.
class ZKPCompanyLogoManager : public base::Object,
                              public ZKPDataManagerDelegate,
                              public std::enable_shared_from_this<ZKPCompanyLogoManager> {
public:
    static constexpr std::int32_t kOperationFetch = 1;
    static constexpr std::int32_t kOperationUpload = 2;
    static constexpr std::int32_t kOperationDelete = 3;
    static constexpr double kMaximumLogoPixelSize = 1024;
    static constexpr std::string_view kTemporaryLogoKeyFormat = "Temporary_Name_New_Logo_%@";

    // Made once, in a thread-safe way; cleanup() drops it (not at the same time as sharedInstance()).
    static std::shared_ptr<ZKPCompanyLogoManager> sharedInstance();
    static void cleanup();

    // "large_" and the company information's logo URL (empty without company information).
    static std::string cacheKeyForCompanyLogo();
    // "Temporary_Name_New_Logo_" and the company's legal name: where a logo waits while it is uploaded.
    static std::string tempCacheKeyForCompanyLogo();
    // "<realm id>logo"; the company name in place of an empty realm id when company information exists.
    static std::string filenameForCompanyLogo();

    ZKPCompanyLogoManager() = default;
    std::string className() const override { return "ZKPCompanyLogoManager"; }

    std::int32_t crudOperation() const { return crudOperation_; }

    // With forceFetchLogoUrl the logo URL is refreshed first and the fetch runs when that completes.
    void companyLogo(std::weak_ptr<ZKPCompanyLogoManagerDelegate> delegate, bool forceFetchLogoUrl);
    void uploadCompanyLogo(const base::Data& imageData);
    void deleteCompanyLogo();
    void fetchCompanyLogoUrl();
    // The fetch: an answer at once when there is no logo URL, the logo is cached, in demo mode or offline
    // (each nil and nil but the cached logo), else a download on the shared attachment queue.
    void fetCompanyLogo();
    bool isCompanyLogoInCache() const;
    std::optional<base::Data> companyLogoFromCache() const;
    // The first image of the data no larger than 1024 pixels on its longer side, as PNG; none when the data
    // holds no decodable image.
    [[nodiscard]] static std::optional<base::Data> logoThumbnailPNG(const base::Data& data);

    // ---- ZKPDataManagerDelegate
    bool dataTransferCanStart() override { return true; }
    void dataReceived(const std::shared_ptr<base::Object>&) override {}
    void dataTransferComplete() override;
    void dataTransferFailed(const std::optional<base::Error>& error, bool wasCancelled) override;

private:
    void tellDelegate(const std::optional<base::Data>& logo, const std::optional<base::Error>& error);

    std::weak_ptr<ZKPCompanyLogoManagerDelegate> delegate_;
    std::int32_t crudOperation_ = 0;
};
