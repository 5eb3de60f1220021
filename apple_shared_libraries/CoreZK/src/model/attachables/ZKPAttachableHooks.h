#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What the company cache asks of the attachment model when it stores attachments: keep the device's clock
// offset from a fresh temporary link, and move image data cached under a new file's temporary keys to the
// keys of its id. The model installs its implementation; until then nothing happens and no link expires
// unless it is empty.
class ZKPAttachableHooks {
public:
    virtual ~ZKPAttachableHooks() = default;

    virtual void setClockDeltaWithTemporaryDownloadUri(const std::string& uri);
    virtual void recacheFileDataForId(const std::string& attachableId, std::int64_t size, const std::string& fileName);
    // None or empty: expired.
    virtual bool temporaryDownloadUriHasExpired(const std::optional<std::string>& uri);

    // The installed hooks; the do-nothing hooks when none is installed. Null restores them.
    static std::shared_ptr<ZKPAttachableHooks> shared();
    static void install(std::shared_ptr<ZKPAttachableHooks> hooks);
};
