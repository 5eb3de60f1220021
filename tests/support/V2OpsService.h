#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestService.h"

namespace zktest {

// The older XML operation service and the v2 data services of one company (one block; extend below).
// install() adds POST "/zkp/rest/v2/ops/<realm>", POST "/zkp/rest/v2/op/<realm>" (documents) and any method
// below "/zkp/<nvs|zkw>/sb/" (the v2
// data-services endpoints "…/sb/<type>/v2/<realm>"). Every call is recorded with the operations its body
// names, then answered by the script set last (by default: an operation response without results). A
// write whose operation id the service has seen before is a resent upload: it is marked so and not
// applied again (`appliedWrites` keeps each id once).
class V2OpsService : public TestService::Endpoints {
public:
    // One operation of a request body, in order.
    struct Operation {
        std::string element;  // "zkReadOperation", "zkWriteOperation", ...
        std::string operationId;
        std::optional<std::string> type;  // attribute "type"
        std::optional<std::string> updatedSince;
        std::optional<int> page;  // of its pagingInfo
        std::optional<int> size;
        std::optional<std::string> token;
        std::optional<std::string> status;  // of its transactionFilter
        bool hasFilter = false;
        std::vector<std::string> ids;       // idList
        std::vector<std::string> partyIds;  // partyReferenceIdList
        std::vector<std::string> dependencies;
        std::string xml;      // the element as sent
        bool resent = false;  // a write whose id was seen before
    };
    struct Call {
        std::size_t number = 0;  // from 0, in arrival order
        std::string method;
        std::string path;
        TestService::Fields query;
        std::optional<std::string> service;  // the query's "service"
        bool dataServices = false;           // sent to a v2 data-services endpoint
        bool document = false;               // sent to the document endpoint ("…/v2/op/<realm>")
        std::string body;
        std::vector<Operation> operations;
    };
    using Script = std::function<TestService::Reply(const Call&)>;

    explicit V2OpsService(std::string realmId) : realmId_(std::move(realmId)) {}

    // "/zkp/rest/v2/ops/<realm>".
    static std::string opsPath(std::string_view realmId);
    // "/zkp/rest/v2/op/<realm>".
    static std::string documentPath(std::string_view realmId);
    const std::string& realmId() const { return realmId_; }

    void setScript(Script script);
    void install(TestService& service) override;
    std::vector<Call> calls() const;
    std::size_t callCount() const;
    // The operation ids of the writes applied, each once, in order.
    std::vector<std::string> appliedWrites() const;
    // Forgets the calls and the writes seen; the script stays.
    void reset();

    // ---- Reply bodies
    static TestService::Reply xml(std::string body, int status = 200);
    // <operationResponse><operationResults>results…</operationResults></operationResponse>.
    static TestService::Reply response(const std::vector<std::string>& results);
    // A server error of the whole reply.
    static TestService::Reply errorResponse(int code, const std::string& message);
    // A zkOperationResult for the operation; lastUpdateTime as xmlTime gives it.
    static std::string entityResult(const std::string& operationId, const std::string& type,
                                    const std::vector<std::string>& entities,
                                    const std::optional<std::string>& lastUpdateTime = std::nullopt);
    static std::string geocodeResult(const std::string& operationId, double latitude, double longitude);
    static std::string feedbackResult(const std::string& operationId, bool success);
    // <customer id="…" name="…"/>.
    static std::string customer(const std::string& id, const std::string& name);
    // A v2 modify reply with the id ("domain!id" parts).
    static TestService::Reply modifyResult(const std::string& domain, const std::string& id);
    // A reply with the status and headers, body empty.
    static TestService::Reply status(int code, TestService::Fields headers = {});
    // "yyyy-MM-ddTHH:mm:ssZ" of seconds since 1970.
    static std::string xmlTime(double seconds);

private:
    enum class Endpoint { Operations, Document, DataServices };
    TestService::Reply answer(const TestService::Request& request, Endpoint endpoint);
    static std::vector<Operation> operationsOf(const std::string& body);

    std::string realmId_;
    mutable std::mutex mutex_;
    Script script_;
    std::vector<Call> calls_;
    std::set<std::string> seenWrites_;
    std::vector<std::string> appliedWrites_;
};

}  // namespace zktest
