/*
 * Decides whether a page's view request gets a window of its own and turns its type, id and
 * parameters into a route. canHandleView answers from fixed sets of type and path names. navigate
 * builds the route and a content id, drops a route that gives no absolute URL, and leaves the rest
 * to the main queue, where either an alert appears or a navigation command starts. The sets are
 * built once and never change, and the methods are const and keep nothing between calls.
 */
#include "zkw/ZKWHandleViewRequest.h"

#include "base/DispatchQueue.h"
#include "base/Format.h"
#include "base/Random.h"
#include "config/ZKPAppConfig.h"
#include "uiNavigation/OpenZKWWindowNavigationCommand.h"
#include "uiNavigation/ZKNCompaniesManager.h"
#include "uiNavigation/ZKNCompanyController.h"
#include "utilities/ZKPLogger.h"

namespace {

constexpr std::string_view kNewWindowSuffix = "newWindow=true";

// An absent value is in no set, so a request without a type or path matches nothing.
bool has(const std::set<std::string>& set, const std::optional<std::string>& value) {
    return value && set.contains(*value);
}

// A missing dictionary, a missing key and an explicit null all count as not given; an empty string
// still counts as given.
std::optional<std::string> parameter(const std::optional<base::Dictionary>& parameters, std::string_view key) {
    if (!parameters) return std::nullopt;
    const base::Value* value = parameters->find(key);
    if (!value || value->isNull()) return std::nullopt;
    return value->stringValue();
}

}  // namespace

// Names are compared whole and with their case: "reconcileReport" is supported, "reconcilereport"
// is not.
const std::set<std::string>& ZKWHandleViewRequest::supportedTypes() {
    static const std::set<std::string> types = {
        "invoice",     "estimate",   "salesreceipt",    "expense",          "check",           "recvpayment",
        "creditmemo",  "refundreceipt", "nonpostingcredit", "nonpostingcharge", "bill",         "billpayment",
        "billpaymentcc", "purchaseorder", "vendorcredit", "creditcardcredit", "creditcardexpense", "cashexpense",
        "payday",      "deposit",    "transfer",        "journal",          "reconcileReport", "report",
        "timeactivity", "timetracking", "printchecks"};
    return types;
}

const std::set<std::string>& ZKWHandleViewRequest::unavailablePaths() {
    static const std::set<std::string> paths = {"importzelkaradesktop"};
    return paths;
}

const std::set<std::string>& ZKWHandleViewRequest::mainWindowTypes() {
    static const std::set<std::string> types;
    return types;
}

bool ZKWHandleViewRequest::canHandleView(const std::optional<std::string>& type, const std::optional<std::string>&,
                                         const std::optional<std::string>& path, bool isNewWindowRequested,
                                         const std::shared_ptr<ZKWWebViewControllerInterface>&) const {
    // Tested before the new-window flag, so an unavailable path is claimed whatever its type and
    // even when no new window was asked for.
    if (isUnavailablePath(type, path)) return true;
    return isNewWindowRequested && isSupportedType(type, path);
}

std::string ZKWHandleViewRequest::relativePathForType(const std::optional<std::string>& type,
                                                      const std::optional<std::string>& id,
                                                      const std::optional<base::Dictionary>& parameters) const {
    // An id that only repeats the type names a plain page, so "payday" with id "payday" gives
    // "payday" and not "payday?txnId=payday".
    if (type && id && *type == *id) return *type;
    // The "rptDef" parameter wins over the id: id "42" with rptDef "7" gives "report?rptId=7", and
    // without rptDef "report?rptId=42".
    if (type == "report") return base::format("%@?rptId=%@", *type, parameter(parameters, "rptDef").value_or(id.value_or("")));
    if (type == "path") {
        std::string path = id.value_or("");
        if (path.ends_with(kNewWindowSuffix)) path.erase(path.find(kNewWindowSuffix), kNewWindowSuffix.size());
        return path;
    }
    // A non-empty id takes precedence over nameId: "invoice" with id "17" gives
    // "invoice?txnId=17", even if nameId is also set.
    if (id && !id->empty()) return base::format("%@?txnId=%@", type.value_or(""), *id);
    std::string route = type.value_or("invoice");
    // Reached only without an id, as for a new form: "invoice" with nameId "5" gives
    // "invoice?nameId=5". Without a type the route falls back to "invoice".
    if (auto nameId = parameter(parameters, "nameId")) route = base::format("%@?nameId=%@", route, *nameId);
    return route;
}

std::string ZKWHandleViewRequest::contentIdForType(const std::optional<std::string>& type,
                                                   const std::optional<std::string>& id) const {
    // A report gets a fresh UUID on each call, so asking twice for the same report gives two
    // different content ids; so does a request without an id.
    if (type != "report" && id && !id->empty()) return *id;
    return base::format("%@+%@", type.value_or(""), base::uuidString());
}

bool ZKWHandleViewRequest::isSupportedType(const std::optional<std::string>& type, const std::optional<std::string>&) const {
    return has(supportedTypes(), type);
}

bool ZKWHandleViewRequest::isUnavailablePath(const std::optional<std::string>&, const std::optional<std::string>& path) const {
    return has(unavailablePaths(), path);
}

bool ZKWHandleViewRequest::isMainWindowRequired(const std::optional<std::string>& type) const {
    return has(mainWindowTypes(), type);
}

void ZKWHandleViewRequest::navigate(const std::optional<net::URL>& baseURL, const std::optional<std::string>& type,
                                    const std::optional<std::string>& id, const std::optional<std::string>&,
                                    const std::optional<base::Dictionary>& parameters) const {
    const std::string route = relativePathForType(type, id, parameters);
    const std::string contentId = contentIdForType(type, id);
    // Resolved only as a check; the command below receives the route itself. Without a base URL
    // the route must be absolute on its own, or the request is logged and dropped, alert included.
    const std::optional<net::URL> url = baseURL ? net::URL::parse(route, *baseURL) : net::URL::parse(route);
    if (!url || !url->isAbsolute()) {
        ZKP_LOG_WARNING(base::format("Invalid for navigation url: %@", route));
        return;
    }
    // For type "path" the content id is the id, which holds the path itself, so it can be looked
    // up among the unavailable paths. A generated content id contains "+" and a UUID and matches
    // none of them.
    const bool unavailable = isUnavailablePath(type, contentId);
    // Captures copies and not this, because the block runs after navigate has returned and the
    // request object may be gone by then.
    base::DispatchQueue::main()->async([unavailable, route, parameters] {
        if (unavailable) {
            auto front = ZKNCompaniesManager::sharedInstance()->frontCompanyController();
            if (!front) return;
            const std::string message = ZKPAppConfig::sharedInstance()
                                            ->localizedStringForKey(std::string(kFeatureUnavailableKey),
                                                                    std::string(kFeatureUnavailableDefault), std::nullopt)
                                            .value_or(std::string(kFeatureUnavailableDefault));
            front->presentInfoAlert(message, "");
            return;
        }
        auto command = std::make_shared<OpenZKWWindowNavigationCommand>();
        command->setZkwDeepLink(route);
        command->setQueryStringParameters(parameters);
        command->beginNavigation();
    });
}
