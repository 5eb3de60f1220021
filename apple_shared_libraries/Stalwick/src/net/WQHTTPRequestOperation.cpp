/*
 * Judges a finished reply by its status code, hands the outcome to callbacks on the main queue,
 * and holds the process-wide table of operation classes. The completion block asks httpError()
 * once and picks the failure or the success callback by its answer. The table is guarded by one
 * mutex; entries are appended but not changed or removed here, so a reference handed out stays
 * usable after the lock is released.
 */
#include "net/WQHTTPRequestOperation.h"

#include <deque>
#include <mutex>

#include "base/DispatchQueue.h"
#include "base/SequenceChecker.h"
#include "net/URLError.h"

namespace {

struct OperationClasses {
    base::Mutex mutex;
    std::deque<WQHTTPRequestOperation::OperationClass> entries;  // stable addresses
};

OperationClasses& operationClasses() {
    // Made on first use and never destroyed, so it is ready for the registration below during
    // static initialization and still there for code that runs at process exit.
    static auto* table = new OperationClasses;
    return *table;
}

const WQHTTPRequestOperation::OperationClass& kOwnClass =
    WQHTTPRequestOperation::registerOperationClass<WQHTTPRequestOperation>("WQHTTPRequestOperation");

}  // namespace

WQHTTPRequestOperation::WQHTTPRequestOperation(net::URLRequest request)
    : WQURLConnectionOperation(std::move(request)) {}

bool WQHTTPRequestOperation::hasAcceptableStatusCode() const {
    auto r = response();
    return r && isAcceptableStatusCode(r->statusCode());
}

std::optional<base::Error> WQHTTPRequestOperation::httpError() const {
    if (auto e = error()) return e;
    auto r = response();
    // With neither an error nor a response the result is also none, which the completion block
    // takes as success. A 204 gives none, a 404 an error ending in "got 404".
    if (!r || isAcceptableStatusCode(r->statusCode())) return std::nullopt;
    base::Dictionary userInfo;
    userInfo.set(std::string(base::kLocalizedDescriptionKey),
                 base::Value("Expected status code in (200-299), got " + std::to_string(r->statusCode())));
    userInfo.set(std::string(base::kFailingURLStringKey), base::Value(r->url().redactedString()));
    return base::Error(std::string(WQNetworkingErrorDomain), net::URLErrorBadServerResponse, std::move(userInfo));
}

void WQHTTPRequestOperation::setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) {
    if (success) completionReadsBody_ = true;
    // Captured weakly because the operation keeps this block; a strong capture would make it own
    // itself. The operation must already be held by a shared_ptr, or the lock below yields null
    // and neither callback runs.
    std::weak_ptr<base::Operation> weak = weak_from_this();
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure)]() mutable {
        auto self = std::static_pointer_cast<WQHTTPRequestOperation>(weak.lock());
        if (!self || self->isCancelled()) return;
        base::DispatchQueue::main()->async([self, success = std::move(success), failure = std::move(failure)] {
            if (auto error = self->httpError()) {
                if (failure) failure(*self, *error);
            } else if (success) {
                success(*self, self->responseData());
            }
        });
    });
}

const WQHTTPRequestOperation::OperationClass* WQHTTPRequestOperation::operationClassNamed(std::string_view name) {
    auto& table = operationClasses();
    std::lock_guard lock(table.mutex);
    for (const auto& entry : table.entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

const WQHTTPRequestOperation::OperationClass& WQHTTPRequestOperation::addOperationClass(OperationClass operationClass) {
    auto& table = operationClasses();
    std::lock_guard lock(table.mutex);
    // The first registration of a name wins: a repeat returns the existing entry and drops the new
    // one.
    for (const auto& entry : table.entries)
        if (entry.name == operationClass.name) return entry;
    table.entries.push_back(std::move(operationClass));
    return table.entries.back();
}
