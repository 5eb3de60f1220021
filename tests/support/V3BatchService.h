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
#include <variant>
#include <vector>

#include "support/RunLoopPump.h"
#include "support/TestService.h"

namespace zktest {

// The V3 batch resource of one company (one block; extend below). install() adds "*" on the path: every
// call is parsed and recorded, then answered by the script set last (by default: every item with an empty
// query answer under its "bId"). A held call (by its number) waits until it is released, so that a test
// can make replies arrive in the order it chooses, or act between a request and its reply.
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

    // The path of the resource, such as pathForRealm("4620").
    explicit V3BatchService(std::string path) : path_(std::move(path)) {}
    ~V3BatchService() override;

    // "/zkp/zkw/v3/company/<realm>/batch".
    static std::string pathForRealm(std::string_view realmId);
    const std::string& path() const { return path_; }

    void setScript(Script script);
    void install(TestService& service) override;
    std::vector<Call> calls() const;
    std::size_t callCount() const;

    // The reply to the call of that number (from 0) waits until release (at most kEventTimeoutSeconds, or
    // until the resource is destroyed).
    void hold(std::size_t callNumber);
    void release(std::size_t callNumber);
    void releaseAll();
    // Waits (real time, bounded) until `count` calls have arrived.
    bool waitForCalls(std::size_t count, double seconds = kEventTimeoutSeconds);

    // ---- Reply bodies
    static TestService::Reply json(std::string body, int status = 200);
    // {"BatchItemResponse":[items...]}.
    static TestService::Reply batch(const std::vector<std::string>& items);
    // An item answering a query with the entities (JSON objects) under the name.
    static std::string queryItem(const std::string& bId, const std::string& name, const std::vector<std::string>& entities);
    // The same of a page of the paged store.
    static std::string pageItem(const std::string& bId, const std::string& name,
                                const std::vector<std::string_view>& entities);
    // A batch of items each given as its text or as a page, written into the body as the others write them:
    // a reply of megabytes is made in one buffer, without joining copies of its items.
    struct Page {
        std::string bId, name;
        std::vector<std::string_view> entities;
    };
    static TestService::Reply batchOfParts(const std::vector<std::variant<std::string, Page>>& items);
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
        // The page the query asks for (views of the store's texts).
        std::vector<std::string_view> page(const std::string& query) const;
        std::size_t size() const { return entities_.size(); }

    private:
        std::vector<Entity> entities_;  // sorted by time, stable
    };

private:
    TestService::Reply answer(const TestService::Request& request);

    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Script script_;
    std::vector<Call> calls_;
    std::set<std::size_t> held_;
    bool stopping_ = false;
};

}  // namespace zktest
