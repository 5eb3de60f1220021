#include "sidelook/activity/FeedItemUtil.h"

#include <initializer_list>
#include <string_view>

#include "base/Ascii.h"
#include "base/Format.h"
#include "net/URL.h"
#include "sidelook/SmartLinks.h"
#include "utilities/ZKPLogger.h"

namespace {

struct Route {
    std::initializer_list<std::string_view> keys;
    std::string_view pattern;
};

// Searched in order; the first row that lists the type wins.
const Route kRoutes[] = {
    {{"namedetail"}, "namedetail?nameId=%@%@"},
    {{"register"}, "register?%@"},
    {{"activitylog"}, "activitylog?%@"},
    {{"printchecks"}, "printchecks?%@"},
    {{"reconcile"}, "reconcile?%@"},
    {{"customerdetail"}, "customerdetail?nameId=%@%@"},
    {{"vendordetail"}, "vendordetail?nameId=%@%@"},
    {{"creditcardexpense", "credit card expense", "1"}, "creditcardexpense?txnId=%@%@"},
    {{"invoice", "4"}, "invoice?txnId=%@%@"},
    {{"bill", "9"}, "bill?txnId=%@%@"},
    {{"transfer", "26"}, "transfer?txnId=%@%@"},
    {{"check", "3"}, "check?txnId=%@%@"},
    {{"sales receipt", "32"}, "salesreceipt?txnId=%@%@"},
    {{"estimate", "35"}, "estimate?txnId=%@%@"},
    {{"charge", "25"}, "nonpostingcharge?txnId=%@%@"},
    {{"payment", "7"}, "recvpayment?txnId=%@%@"},
    {{"journal", "journal entry", "8"}, "journal?txnId=%@%@"},
    {{"deposit", "27"}, "deposit?txnId=%@%@"},
    {{"statement", "28"}, "legacy?page=viewtxn&transactiontype=28&transactionid=%@%@"},
    {{"purchase order", "46"}, "purchaseorder?txnId=%@%@"},
    {{"credit card credit", "cc-credit", "11"}, "creditcardcredit?txnId=%@%@"},
    {{"vendorcredit", "vendor credit", "12"}, "vendorcredit?txnId=%@%@"},
    {{"credit", "13"}, "nonpostingcredit?txnId=%@%@"},
    {{"billpaymentcheck", "bill payment", "bill payment (check)", "bill payment (credit card)", "14", "15"},
     "billpayment?txnId=%@%@"},
    {{"cash", "cashexpense", "31"}, "cashexpense?txnId=%@%@"},
    {{"expense", "54"}, "expense?txnId=%@%@"},
    {{"billableexpense", "billable expense charge", "29"}, "billableexpense?txnId=%@%@"},
    {{"creditmemo", "credit memo", "33"}, "creditmemo?txnId=%@%@"},
    {{"refundreceipt", "refund", "34"}, "refundreceipt?txnId=%@%@"},
    {{"inventory qty adjust", "45"}, "legacy?page=viewtxn&transactiontype=45&transactionid=%@%@"},
    {{"customercenter"}, "customers"},
    {{"vendorcenter"}, "vendors"},
    {{"memorizedtemplate"}, "recurring?%@%@"},
    {{"homepage"}, "homepage"},
    {{"timetracking"}, "timeactivity?t=s&id=%@%@"},
    {{"time charge", "30"}, "timeactivity?t=s&txnId=%@%@"},
    {{"reconcile_account"}, "reconcile"},
    {{"sales tax payment", "51"}, "salestaxpayment?txnId=%@%@"},
    {{"salestaxadjustment", "sales tax adjustment", "52"}, "salestaxadjustment?txnId=%@%@"},
    {{"paycheck", "payroll check", "47"}, "addon/payroll/viewpaycheck?txnId=%@%@"},
    {{"tax payment", "48"}, "addon/payroll/viewtaxpayment?txnId=%@%@"},
    {{"payroll adjustment", "49"}, "addon/payroll/viewtaxadjustment?txnId=%@%@"},
    {{"payroll refund", "50"}, "addon/payroll/viewpayrollrefund?txnId=%@%@"},
    {{"itemlist"}, "itemlist"},
    {{"chartofaccounts"}, "chartofaccounts"},
};

std::size_t placeholders(std::string_view pattern) {
    std::size_t count = 0;
    for (auto at = pattern.find("%@"); at != std::string_view::npos; at = pattern.find("%@", at + 2)) ++count;
    return count;
}

// True when text starts with a scheme ("x:" before any "/", "?" or "#").
bool hasScheme(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') return i > 0;
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool schemeChar = alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!schemeChar) return false;
    }
    return false;
}

// The candidate is prefix itself or prefix followed by its query or fragment.
bool beginsWithRoute(std::string_view candidate, std::string_view prefix) {
    if (prefix.empty() || candidate.substr(0, prefix.size()) != prefix) return false;
    return candidate.size() == prefix.size() || candidate[prefix.size()] == '?' || candidate[prefix.size()] == '#';
}

}  // namespace

std::optional<std::string> FeedItemUtil::feedRoute(std::string_view candidate) {
    if (candidate.empty() || hasScheme(candidate) || candidate.find("//") != std::string_view::npos ||
        candidate.find("..") != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& route : kRoutes) {
        const auto path = route.pattern.substr(0, route.pattern.find('?'));
        if (beginsWithRoute(candidate, path)) return std::string(candidate);
    }
    for (const auto link : sidelook::kGoToSmartLinks) {
        if (beginsWithRoute(candidate, link)) return std::string(candidate);
    }
    return std::nullopt;
}

bool FeedItemUtil::isOpenableFeedAddress(std::string_view address) {
    const auto url = net::URL::parse(address);
    if (!url || !url->hasScheme("https")) return false;
    const auto host = url->host();
    return host && !host->empty();
}

std::optional<std::string> FeedItemUtil::getDeepLink(const std::optional<std::string>& type, const std::string& id,
                                                     const std::optional<std::string>& extra) {
    if (!type) return std::nullopt;
    const std::string key = base::asciiLowercased(*type);
    const std::string tail = extra.value_or("");
    for (const auto& route : kRoutes) {
        for (const auto candidate : route.keys) {
            if (candidate != key) continue;
            switch (placeholders(route.pattern)) {
                case 0: return std::string(route.pattern);
                case 1: return base::format(route.pattern, tail);
                default: return base::format(route.pattern, id, tail);
            }
        }
    }
    ZKP_LOG_ERROR(base::format("Oops! We encountered an unknown transaction type to navigate to: %@", key));
    return std::nullopt;
}
