#include "support/V3BatchService.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/JSON.h"
#include "base/Value.h"

namespace zktest {

namespace {

std::string quoted(const std::string& text) {
    auto written = base::JSON::write(base::Value(text));
    return written ? *written : "\"\"";
}

// Appends the parts to `out`, separated by commas, into one buffer reserved for them and the `tail` bytes
// appended after them (a reply of a megabyte is built without copies in between).
template <class Parts>
void appendJoined(std::string& out, const Parts& parts, std::size_t tail) {
    std::size_t size = parts.size() + tail;
    for (const auto& part : parts) size += part.size();
    out.reserve(out.size() + size);
    bool first = true;
    for (const auto& part : parts) {
        if (!first) out += ',';
        first = false;
        out += part;
    }
}

template <class Entities>
void appendQueryItem(std::string& out, const std::string& bId, const std::string& name, const Entities& entities) {
    out += "{\"bId\":" + quoted(bId) + ",\"QueryResponse\":{" + quoted(name) + ":[";
    const std::string tail = "],\"maxResults\":" + std::to_string(entities.size()) + "}}";
    appendJoined(out, entities, tail.size());
    out += tail;
}

template <class Entities>
std::string queryItemOf(const std::string& bId, const std::string& name, const Entities& entities) {
    std::string out;
    appendQueryItem(out, bId, name, entities);
    return out;
}

// The number after `word` in the text; none when absent.
std::optional<long> numberAfter(const std::string& text, std::string_view word) {
    auto at = text.find(word);
    if (at == std::string::npos) return std::nullopt;
    return std::strtol(text.c_str() + at + word.size(), nullptr, 10);
}

}  // namespace

V3BatchService::~V3BatchService() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

std::string V3BatchService::pathForRealm(std::string_view realmId) {
    return "/zkp/zkw/v3/company/" + std::string(realmId) + "/batch";
}

void V3BatchService::setScript(Script script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

void V3BatchService::install(TestService& service) {
    service.on("*", path(), [this](const TestService::Request& request) { return answer(request); });
}

TestService::Reply V3BatchService::answer(const TestService::Request& request) {
    Call call;
    call.method = request.method;
    call.query = request.query;
    call.body = request.body;
    if (auto parsed = base::JSON::read(request.body); parsed && parsed->asDictionary()) {
        const base::Value* items = parsed->asDictionary()->find("BatchItemRequest");
        if (!items) items = parsed->asDictionary()->find("entity");
        if (items && items->asArray())
            for (const base::Value& element : *items->asArray()) {
                const base::Dictionary* item = element.asDictionary();
                if (!item) continue;
                Item entry;
                if (const base::Value* bId = item->find("bId")) entry.bId = bId->stringValue();
                if (const base::Value* query = item->find("Query")) entry.query = query->stringValue();
                entry.json = base::JSON::write(element).value_or("");
                call.items.push_back(std::move(entry));
            }
    }
    Script script;
    {
        std::unique_lock lock(mutex_);
        call.number = calls_.size();
        calls_.push_back(call);
        script = script_;
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::duration<double>(kEventTimeoutSeconds),
                          [&] { return stopping_ || !held_.contains(call.number); });
    }
    return script ? script(call) : emptyAnswers(call);
}

std::vector<V3BatchService::Call> V3BatchService::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t V3BatchService::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void V3BatchService::hold(std::size_t callNumber) {
    std::lock_guard lock(mutex_);
    held_.insert(callNumber);
}

void V3BatchService::release(std::size_t callNumber) {
    std::lock_guard lock(mutex_);
    held_.erase(callNumber);
    changed_.notify_all();
}

void V3BatchService::releaseAll() {
    std::lock_guard lock(mutex_);
    held_.clear();
    changed_.notify_all();
}

bool V3BatchService::waitForCalls(std::size_t count, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return calls_.size() >= count; });
}

// ---- Replies

TestService::Reply V3BatchService::json(std::string body, int status) {
    return TestService::Reply::text(std::move(body), status, "application/json");
}

TestService::Reply V3BatchService::batch(const std::vector<std::string>& items) {
    std::string body = "{\"BatchItemResponse\":[";
    appendJoined(body, items, 2);
    body += "]}";
    return json(std::move(body));
}

TestService::Reply V3BatchService::batchOfParts(const std::vector<std::variant<std::string, Page>>& items) {
    std::size_t size = 64;
    for (const auto& item : items) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            size += text->size() + 1;
            continue;
        }
        const Page& page = std::get<Page>(item);
        size += page.bId.size() + page.name.size() + page.entities.size() + 96;
        for (const auto& entity : page.entities) size += entity.size();
    }
    std::string body;
    body.reserve(size);
    body += "{\"BatchItemResponse\":[";
    bool first = true;
    for (const auto& item : items) {
        if (!first) body += ',';
        first = false;
        if (const auto* text = std::get_if<std::string>(&item)) {
            body += *text;
        } else {
            const Page& page = std::get<Page>(item);
            appendQueryItem(body, page.bId, page.name, page.entities);
        }
    }
    body += "]}";
    return json(std::move(body));
}

std::string V3BatchService::queryItem(const std::string& bId, const std::string& name,
                                      const std::vector<std::string>& entities) {
    return queryItemOf(bId, name, entities);
}

std::string V3BatchService::pageItem(const std::string& bId, const std::string& name,
                                     const std::vector<std::string_view>& entities) {
    return queryItemOf(bId, name, entities);
}

std::string V3BatchService::cdcItem(const std::string& bId, const std::string& name,
                                    const std::vector<std::string>& entities) {
    std::string out = "{\"bId\":" + quoted(bId) + ",\"CDCResponse\":[{\"QueryResponse\":[{" + quoted(name) + ":[";
    appendJoined(out, entities, 6);
    out += "]}]}]}";
    return out;
}

std::string V3BatchService::countItem(const std::string& bId, std::int64_t total) {
    return "{\"bId\":" + quoted(bId) + ",\"QueryResponse\":{\"totalCount\":" + std::to_string(total) + "}}";
}

std::string V3BatchService::writeItem(const std::string& bId, const std::string& name, const std::string& entity) {
    return "{\"bId\":" + quoted(bId) + "," + quoted(name) + ":" + entity + "}";
}

std::string V3BatchService::faultItem(const std::string& bId, const std::string& code, const std::string& message) {
    return "{\"bId\":" + quoted(bId) + ",\"Fault\":{\"type\":\"ValidationFault\",\"Error\":[{\"code\":" + quoted(code) +
           ",\"Message\":" + quoted(message) + "}]}}";
}

TestService::Reply V3BatchService::topLevelFault(const std::string& code, const std::string& message, int status) {
    return json("{\"Fault\":{\"type\":\"SystemFault\",\"Error\":[{\"code\":" + quoted(code) + ",\"Message\":" +
                    quoted(message) + "}]}}",
                status);
}

TestService::Reply V3BatchService::notJSON() {
    return TestService::Reply::text("<html><body>Gateway</body></html>", 200, "application/json");
}

TestService::Reply V3BatchService::unavailable(const std::optional<std::string>& retryAfter) {
    auto reply = json("{}", 503);
    if (retryAfter) reply.headers.emplace_back("Retry-After", *retryAfter);
    return reply;
}

TestService::Reply V3BatchService::notFound() { return json("{}", 404); }

TestService::Reply V3BatchService::drop() {
    auto reply = json("{\"BatchItemResponse\":[]}");
    reply.closeAfter = 0;
    return reply;
}

TestService::Reply V3BatchService::emptyAnswers(const Call& call) {
    std::vector<std::string> items;
    for (const auto& item : call.items) items.push_back("{\"bId\":" + quoted(item.bId) + ",\"QueryResponse\":{}}");
    return batch(items);
}

std::string V3BatchService::rfc3339(double seconds) {
    const auto whole = static_cast<std::time_t>(seconds);
    const int millis = static_cast<int>((seconds - static_cast<double>(whole)) * 1000 + 0.5);
    std::tm tm{};
    gmtime_r(&whole, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return text;
}

std::optional<double> V3BatchService::parseRFC3339(std::string_view text) {
    std::tm tm{};
    int millis = 0;
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &millis) < 6)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<double>(timegm(&tm)) + millis / 1000.0;
}

std::string V3BatchService::customer(const std::string& id, double lastUpdated) {
    return "{\"Id\":" + quoted(id) + ",\"SyncToken\":\"0\",\"DisplayName\":" + quoted("Customer " + id) +
           ",\"GivenName\":" + quoted("Given " + id) + ",\"Active\":true,\"Balance\":12.50" +
           ",\"PrimaryEmailAddr\":{\"Address\":" + quoted(id + "@example.com") + "}" +
           ",\"PrimaryPhone\":{\"FreeFormNumber\":\"(555) 010-0000\"}" +
           ",\"BillAddr\":{\"Id\":" + quoted("a" + id) + ",\"Line1\":\"1 Main St\",\"City\":\"Springfield\"}" +
           ",\"MetaData\":{\"CreateTime\":" + quoted(rfc3339(lastUpdated)) + ",\"LastUpdatedTime\":" +
           quoted(rfc3339(lastUpdated)) + "}}";
}

// ---- Paged store

void V3BatchService::PagedEntities::add(Entity entity) {
    auto at = std::upper_bound(entities_.begin(), entities_.end(), entity.time,
                               [](double time, const Entity& e) { return time < e.time; });
    entities_.insert(at, std::move(entity));
}

std::vector<std::string_view> V3BatchService::PagedEntities::page(const std::string& query) const {
    double since = 0;
    if (auto at = query.find("LastUpdatedTime >= '"); at != std::string::npos)
        since = parseRFC3339(std::string_view(query).substr(at + 20)).value_or(0);
    const long max = numberAfter(query, "MAXRESULTS ").value_or(1000);
    const long start = numberAfter(query, "STARTPOSITION ").value_or(1);
    std::vector<std::string_view> out;
    long position = 0;
    for (const auto& entity : entities_) {
        if (entity.time + 0.0005 < since) continue;
        if (++position < start) continue;
        if (static_cast<long>(out.size()) >= max) break;
        out.push_back(entity.json);
    }
    return out;
}

}  // namespace zktest
