#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/Value.h"
#include "net/URL.h"
#include "web/ScriptEvaluator.h"

// One bridge request: the command type and version the page named, its payload and where it came from.
// Built on the main thread, then used by its command's thread alone.
class ZKNWebRequest : public base::Object {
public:
    ZKNWebRequest(std::string command, std::string version, std::string data, bool shouldFetch,
                  std::optional<net::URL> sourceURL, std::weak_ptr<web::ScriptEvaluator> sourceView);
    // From the parsed query: "cmd", "v", "data" (its presence sets shouldFetchData) and "sourceURL".
    explicit ZKNWebRequest(const base::Dictionary& parameters);
    // The fields of `request` without its parsed payload; request subclasses are made from the base request
    // this way.
    ZKNWebRequest(const ZKNWebRequest& request);
    ZKNWebRequest& operator=(const ZKNWebRequest&) = delete;

    std::string className() const override { return "ZKNWebRequest"; }
    std::string description() const override;

    const std::string& command() const { return command_; }
    void setCommand(std::string command) { command_ = std::move(command); }
    const std::string& version() const { return version_; }
    void setVersion(std::string version) { version_ = std::move(version); }
    const std::string& data() const { return data_; }
    // Forgets a payload parsed earlier.
    void setData(std::string data);
    // command() followed by version(), as they were at construction.
    const std::string& callbackIndex() const { return callbackIndex_; }
    bool shouldFetchData() const { return shouldFetchData_; }
    const std::optional<net::URL>& sourceURL() const { return sourceURL_; }
    void setSourceURL(std::optional<net::URL> url) { sourceURL_ = std::move(url); }
    // The web view that sent the request; it may be gone while the command runs.
    std::shared_ptr<web::ScriptEvaluator> sourceView() const { return sourceView_.lock(); }
    void setSourceView(std::weak_ptr<web::ScriptEvaluator> view) { sourceView_ = std::move(view); }

    // The payload read as JSON, parsed on the first successful call and kept; absent for an empty payload
    // or one that is not JSON (the next call tries again). Not synchronised.
    [[nodiscard]] const std::optional<base::Value>& getJson();
    // The payload's member `key` (null when absent), and the same when it is a text or a dictionary.
    const base::Value& entry(std::string_view key);
    std::optional<std::string> stringEntry(std::string_view key);
    std::optional<base::Dictionary> dictionaryEntry(std::string_view key);

private:
    std::string command_;
    std::string version_;
    std::string data_;
    std::string callbackIndex_;
    bool shouldFetchData_ = false;
    std::optional<base::Value> json_;
    std::optional<net::URL> sourceURL_;
    std::weak_ptr<web::ScriptEvaluator> sourceView_;
};
