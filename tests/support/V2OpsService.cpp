#include "support/V2OpsService.h"

#include <algorithm>
#include <ctime>
#include <regex>

namespace zktest {

namespace {

constexpr std::string_view kOperationElements[] = {
    "zkReadOperation",         "zkWriteOperation",      "zkDeleteOperation",
    "geocodeOperation",        "feedbackOperation",     "npsSurveyOperation",
    "npsEligibilityOperation", "documentViewOperation", "merchantSignatureOperation",
    "merchantReceiptOperation"};

std::optional<std::string> attribute(const std::string& tag, const std::string& name) {
    const std::regex pattern("\\s" + name + "=\"([^\"]*)\"");
    std::smatch match;
    if (std::regex_search(tag, match, pattern)) return match[1].str();
    return std::nullopt;
}

// The first start tag of the element inside the text.
std::optional<std::string> startTag(const std::string& text, const std::string& element) {
    const auto at = text.find("<" + element);
    if (at == std::string::npos) return std::nullopt;
    const auto end = text.find('>', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
}

// The texts of the <leaf> elements inside the first <list>…</list> of the text.
std::vector<std::string> listTexts(const std::string& text, const std::string& list,
                                   const std::string& leaf) {
    std::vector<std::string> out;
    const auto open = text.find("<" + list + ">");
    if (open == std::string::npos) return out;
    const auto close = text.find("</" + list + ">", open);
    const std::string inner =
        text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    const std::regex pattern("<" + leaf + ">([^<]*)</" + leaf + ">");
    for (auto it = std::sregex_iterator(inner.begin(), inner.end(), pattern); it != std::sregex_iterator();
         ++it)
        out.push_back((*it)[1].str());
    return out;
}

}  // namespace

std::string V2OpsService::opsPath(std::string_view realmId) {
    return "/zkp/rest/v2/ops/" + std::string(realmId);
}

std::string V2OpsService::documentPath(std::string_view realmId) {
    return "/zkp/rest/v2/op/" + std::string(realmId);
}

void V2OpsService::setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

void V2OpsService::install(TestService& service) {
    service.on("POST", opsPath(realmId_),
               [this](const TestService::Request& r) { return answer(r, Endpoint::Operations); });
    service.on("POST", documentPath(realmId_),
               [this](const TestService::Request& r) { return answer(r, Endpoint::Document); });
    for (const char* prefix : {"/zkp/nvs/sb/*", "/zkp/zkw/sb/*"})
        service.on("*", prefix,
                   [this](const TestService::Request& r) { return answer(r, Endpoint::DataServices); });
}

std::vector<V2OpsService::Operation> V2OpsService::operationsOf(const std::string& body) {
    // Each operation's element runs from its start tag to the next operation's start tag.
    std::vector<std::pair<std::size_t, std::string>> starts;
    for (std::string_view element : kOperationElements) {
        const std::string open = "<" + std::string(element);
        for (auto at = body.find(open); at != std::string::npos; at = body.find(open, at + 1)) {
            const char next = at + open.size() < body.size() ? body[at + open.size()] : '>';
            if (next == ' ' || next == '>' || next == '/') starts.emplace_back(at, std::string(element));
        }
    }
    std::sort(starts.begin(), starts.end());
    std::vector<Operation> out;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const auto [at, element] = starts[i];
        const auto end = i + 1 < starts.size() ? starts[i + 1].first : body.size();
        Operation op;
        op.element = element;
        op.xml = body.substr(at, end - at);
        const std::string tag = op.xml.substr(0, op.xml.find('>') + 1);
        op.operationId = attribute(tag, "operationId").value_or("");
        op.type = attribute(tag, "type");
        op.updatedSince = attribute(tag, "updatedSince");
        if (auto paging = startTag(op.xml, "pagingInfo")) {
            if (auto page = attribute(*paging, "page")) op.page = std::stoi(*page);
            if (auto size = attribute(*paging, "size")) op.size = std::stoi(*size);
            op.token = attribute(*paging, "token");
        }
        if (auto filter = startTag(op.xml, "transactionFilter")) {
            op.hasFilter = true;
            op.status = attribute(*filter, "status");
        }
        op.ids = listTexts(op.xml, "idList", "id");
        op.partyIds = listTexts(op.xml, "partyReferenceIdList", "id");
        op.dependencies = listTexts(op.xml, "dependencies", "operationId");
        out.push_back(std::move(op));
    }
    return out;
}

TestService::Reply V2OpsService::answer(const TestService::Request& request, Endpoint endpoint) {
    Call call;
    call.method = request.method;
    call.path = request.path;
    call.query = request.query;
    call.service = request.queryValue("service");
    call.dataServices = endpoint == Endpoint::DataServices;
    call.document = endpoint == Endpoint::Document;
    call.body = request.body;
    if (!call.dataServices) call.operations = operationsOf(request.body);
    Script script;
    {
        std::lock_guard lock(mutex_);
        for (Operation& op : call.operations) {
            if (op.element != "zkWriteOperation") continue;
            if (seenWrites_.insert(op.operationId).second)
                appliedWrites_.push_back(op.operationId);
            else
                op.resent = true;
        }
        call.number = calls_.size();
        calls_.push_back(call);
        script = script_;
    }
    return script ? script(call) : response({});
}

std::vector<V2OpsService::Call> V2OpsService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t V2OpsService::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

std::vector<std::string> V2OpsService::appliedWrites() const {
    std::lock_guard lock(mutex_);
    return appliedWrites_;
}

void V2OpsService::reset() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    seenWrites_.clear();
    appliedWrites_.clear();
}

// ---- Reply bodies

TestService::Reply V2OpsService::xml(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "text/xml");
}

TestService::Reply V2OpsService::response(const std::vector<std::string>& results) {
    std::string body = "<operationResponse serverRequestId=\"S-1\"><operationResults>";
    for (const auto& result : results) body += result;
    return xml(body + "</operationResults></operationResponse>");
}

TestService::Reply V2OpsService::errorResponse(int code, const std::string& message) {
    return xml("<operationResponse><error errorCode=\"" + std::to_string(code) + "\"><errorMessage>" +
               message + "</errorMessage></error></operationResponse>");
}

std::string V2OpsService::entityResult(const std::string& operationId, const std::string& type,
                                       const std::vector<std::string>& entities,
                                       const std::optional<std::string>& lastUpdateTime) {
    std::string out = "<zkOperationResult operationId=\"" + operationId + "\" type=\"" + type + "\"";
    if (lastUpdateTime) out += " lastUpdateTime=\"" + *lastUpdateTime + "\"";
    out += " recordCount=\"" + std::to_string(entities.size()) + "\"><entities>";
    for (const auto& entity : entities) out += entity;
    return out + "</entities></zkOperationResult>";
}

std::string V2OpsService::geocodeResult(const std::string& operationId, double latitude, double longitude) {
    return "<geocodeResult operationId=\"" + operationId + "\"><geocode><latitude>" +
           std::to_string(latitude) + "</latitude><longitude>" + std::to_string(longitude) +
           "</longitude></geocode></geocodeResult>";
}

std::string V2OpsService::feedbackResult(const std::string& operationId, bool success) {
    return "<feedbackResult operationId=\"" + operationId + "\" success=\"" + (success ? "true" : "false") +
           "\"/>";
}

std::string V2OpsService::customer(const std::string& id, const std::string& name) {
    return "<customer id=\"" + id + "\" name=\"" + name + "\"/>";
}

TestService::Reply V2OpsService::modifyResult(const std::string& domain, const std::string& id) {
    return xml("<RestResponse><Success><ObjectRef><Id idDomain=\"" + domain + "\">" + id +
               "</Id><SyncToken>1</SyncToken></ObjectRef></Success></RestResponse>");
}

TestService::Reply V2OpsService::status(int code, TestService::Fields headers) {
    TestService::Reply reply = TestService::Reply::text("", code);
    reply.headers = std::move(headers);
    return reply;
}

std::string V2OpsService::xmlTime(double seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace zktest
