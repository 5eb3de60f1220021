#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestService.h"

namespace zktest {

// The V3 batch resource of one company (one block; extend below). install() adds "*" on path(realmId):
// every call is parsed and recorded, then answered by the script set last (by default: every item with an
// empty query answer under its "bId"). Calls whose first item's "bId" is held wait until it is released,
// so that a test can make replies arrive in the order it chooses.
class V3BatchService : public TestService::Endpoints {
public:
    // One item of a batch request.
    struct Item {
        std::string bId;
        std::optional<std::string> query;  // "Query"
        std::string json;                  // the whole item as sent
    };
    struct Call {
        std::size_t number = 0;  // from 0, in arrival order
        std::string method;
        TestService::Fields query;  // the query parameters
        std::vector<Item> items;
        std::string body;
    };
    using Script = std::function<TestService::Reply(const Call&)>;

    explicit V3BatchService(std::string realmId = "4620") : realmId_(std::move(realmId)) {}
    ~V3BatchService() override;

    // "/zkp/zkw/v3/company/<realm>/batch".
    static std::string path(std::string_view realmId);
    std::string path() const { return path(realmId_); }

    void setScript(Script script);
    void install(TestService& service) override;
    std::vector<Call> calls() const;
    std::size_t callCount() const;

    // Replies to calls led by the bId wait until release (or the service's destruction).
    void hold(const std::string& bId);
    void release(const std::string& bId);
    // Waits (real time, bounded) until `count` calls have arrived.
    bool waitForCalls(std::size_t count, double seconds = 10);

    // ---- Reply bodies
    static TestService::Reply json(std::string body, int status = 200);
    // {"BatchItemResponse":[items...]}.
    static TestService::Reply batch(const std::vector<std::string>& items);
    // An item answering a query with the entities (JSON objects) under the name.
    static std::string queryItem(const std::string& bId, const std::string& name, const std::vector<std::string>& entities);
    // A change-data-capture item.
    static std::string cdcItem(const std::string& bId, const std::string& name, const std::vector<std::string>& entities);
    static std::string countItem(const std::string& bId, std::int64_t total);
    // A write item echoing the entity.
    static std::string writeItem(const std::string& bId, const std::string& name, const std::string& entity);
    static std::string faultItem(const std::string& bId, const std::string& code, const std::string& message);
    // A top-level fault of the whole request.
    static TestService::Reply topLevelFault(const std::string& code, const std::string& message, int status = 200);
    static TestService::Reply notJSON();
    static TestService::Reply unavailable(const std::optional<std::string>& retryAfter);
    static TestService::Reply notFound();
    // Announces a body and closes the connection before it.
    static TestService::Reply drop();
    // Every item answered with an empty query answer.
    static TestService::Reply emptyAnswers(const Call& call);

    // A customer with contact members; the time is seconds since 1970 (UTC).
    static std::string customer(const std::string& id, double lastUpdated);
    // "yyyy-MM-ddTHH:mm:ss.SSSZ" of seconds since 1970; none when the text is no such time.
    static std::string rfc3339(double seconds);
    static std::optional<double> parseRFC3339(std::string_view text);

    // A store of entities answering paged queries as the client writes them: "LastUpdatedTime >= '<t>'",
    // "MAXRESULTS n", "STARTPOSITION s" (1-based), in ascending time order.
    class PagedEntities {
    public:
        struct Entity {
            std::string id;
            double time = 0;
            std::string json;
        };
        void add(Entity entity);
        // The page the query asks for.
        std::vector<std::string> page(const std::string& query) const;
        std::size_t size() const { return entities_.size(); }

    private:
        std::vector<Entity> entities_;  // sorted by time, stable
    };

private:
    TestService::Reply answer(const TestService::Request& request);

    std::string realmId_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Script script_;
    std::vector<Call> calls_;
    std::set<std::string> held_;
    bool stopping_ = false;
};

}  // namespace zktest
