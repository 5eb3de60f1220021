#include "favorites/ZKNFavorites.h"

#include <array>
#include <utility>

#include "base/ClassBuilder.h"
#include "base/Coder.h"
#include "base/Format.h"
#include "config/ZKPAppConfig.h"
#include "utilities/String+Helpers.h"

const base::Class& ZKNFavorites::runtimeClass =
    base::ClassBuilder<ZKNFavorites>::lazy("ZKNFavorites", [](base::ClassBuilder<ZKNFavorites>& c) {
        c.property("title", &ZKNFavorites::title, &ZKNFavorites::setTitle)
            .property("descr", &ZKNFavorites::descr, &ZKNFavorites::setDescr)
            .property("shortURL", &ZKNFavorites::shortURL, &ZKNFavorites::setShortURL)
            .property("fullURL", &ZKNFavorites::fullURL, &ZKNFavorites::setFullURL)
            .property("iconName", &ZKNFavorites::iconName, &ZKNFavorites::setIconName)
            .property("menuPosition", &ZKNFavorites::getMenuPosition, &ZKNFavorites::setMenuPosition);
    });

namespace {

std::optional<std::string> decodeText(base::Coder& coder, std::string_view key) {
    const base::Value value = coder.decodeObjectForKey(key);
    if (const auto* text = value.asString()) return *text;
    return std::nullopt;
}

// "<label> #<id>".
std::string numbered(const char* key, const char* fallback, const std::string& id) {
    return base::format("%@ #%@", localized(key, fallback), id);
}

bool sameText(const std::optional<std::string>& mine, const std::optional<std::string>& theirs) {
    return mine && theirs && *mine == *theirs;
}

}  // namespace

bool ZKNFavorites::isEqual(const base::Object& other) const {
    if (this == &other) return true;
    const auto* favorite = dynamic_cast<const ZKNFavorites*>(&other);
    if (!favorite || favorite->className() != className()) return false;
    return sameText(title_, favorite->title_) && sameText(descr_, favorite->descr_) &&
           sameText(shortURL_, favorite->shortURL_) && sameText(fullURL_, favorite->fullURL_) &&
           sameText(iconName_, favorite->iconName_) && menuPosition_ == favorite->menuPosition_;
}

void ZKNFavorites::encodeWithCoder(base::Coder& coder) const {
    auto put = [&coder](const std::optional<std::string>& text, std::string_view key) {
        if (text) coder.encodeObject(base::Value(*text), key);
    };
    put(title_, "title");
    put(descr_, "descr");
    put(shortURL_, "shortURL");
    put(fullURL_, "fullURL");
    put(iconName_, "iconName");
    coder.encodeInt64(menuPosition_, "menuPosition");
}

bool ZKNFavorites::initWithCoder(base::Coder& coder) {
    title_ = decodeText(coder, "title");
    descr_ = decodeText(coder, "descr");
    shortURL_ = decodeText(coder, "shortURL");
    fullURL_ = decodeText(coder, "fullURL");
    iconName_ = decodeText(coder, "iconName");
    menuPosition_ = coder.decodeInt32ForKey("menuPosition");
    return true;
}

std::string ZKNFavorites::genericTitle() { return localized("FAVNEW.TITLE.NEW.GENERIC", "Zelkara"); }

std::string ZKNFavorites::titleForNewFave(std::string_view route, const std::optional<std::vector<std::string>>& typeAndId,
                                          const std::optional<std::string>& contentTitle,
                                          const std::optional<std::string>& wvTitle) {
    const bool withId = typeAndId && typeAndId->size() > 1 && !(*typeAndId)[1].empty();
    const std::string id = withId ? (*typeAndId)[1] : std::string();
    auto starts = [route](std::string_view prefix) { return route.starts_with(prefix); };
    // The content title when the page gave one (even empty), else the fallback.
    auto contentOr = [&contentTitle](std::string fallback) { return contentTitle ? *contentTitle : std::move(fallback); };
    // The content title when given and not `generic`, else "<label> #<id>".
    auto contentUnless = [&](const char* generic, const char* key, const char* label) {
        return contentTitle && *contentTitle != generic ? *contentTitle : numbered(key, label, id);
    };

    std::optional<std::string> answer;
    if (starts("employees")) {
        answer = localized("FAVNEW.TITLE.EMPLOYEES", "Employees");
    } else if (starts("paybills")) {
        answer = localized("FAVNEW.TITLE.PAYBILLS", "Pay Bills");
    } else if (starts("salestax")) {
        answer = localized("FAVNEW.TITLE.SALESTAX", "Sales Tax");
    } else if (starts("payrolltax")) {
        answer = localized("FAVNEW.TITLE.PAYROLLTAX", "Payroll Tax");
    } else if (starts("report")) {
        struct Report {
            const char* id;
            const char* key;
            const char* title;
        };
        static constexpr std::array<Report, 4> kReports{{
            {"PANDL", "FAVNEW.TITLE.PANDL", "Report - Profit and Loss"},
            {"AR_AGING", "FAVNEW.TITLE.ARAGING", "Report - A/R Aging Summary"},
            {"BAL_SHEET", "FAVNEW.TITLE.BALANCESHEET", "Report - Balance Sheet"},
            {"AP_AGING", "FAVNEW.TITLE.APAGING", "Report - A/P Aging Summary"},
        }};
        for (const auto& report : kReports) {
            const std::string query = std::string("?rptId=") + report.id;
            if (starts("report" + query) || starts("reportv2" + query)) {
                answer = localized(report.key, report.title);
                break;
            }
        }
        if (!answer) answer = localized("FAVNEW.TITLE.REPORTS", "Reports");
    } else if (starts("customer")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.CUSTOMER", "Customer", id)
                                  : localized("FAVNEW.TITLE.CUSTOMERS", "Customers"));
    } else if (starts("vendorcredit")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.VENDORCREDIT", "Vendor Credit", id)
                                  : localized("FAVNEW.TITLE.NEW.VENDORCREDIT", "New Vendor Credit"));
    } else if (starts("creditcardcredit")) {
        answer = withId ? contentTitle : contentOr(localized("FAVNEW.TITLE.NEW.CCCredit", "New Credit Card Credit"));
    } else if (starts("check")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.CHECK", "Check", id)
                                  : localized("FAVNEW.TITLE.NEW.CHECK", "New Check"));
    } else if (starts("invoice")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.INVOICE", "Invoice", id)
                                  : localized("FAVNEW.TITLE.NEW.INVOICE", "New Invoice"));
    } else if (starts("expense") && !starts("expenses")) {
        answer = withId ? contentUnless("Expense", "FAVNEW.TITLE.EXPENSE", "Expense")
                        : contentOr(localized("FAVNEW.TITLE.NEW.EXPENSE", "New Expense"));
    } else if (starts("billpayment")) {
        answer = withId ? contentUnless("Bill Payment", "FAVNEW.TITLE.BILLPAYMENT", "Bill Payment")
                        : contentOr(localized("FAVNEW.TITLE.NEW.BILLPAYMENT", "New Bill Payment"));
    } else if (starts("bill")) {
        answer = withId ? contentUnless("Bill", "FAVNEW.TITLE.BILL", "Bill")
                        : contentOr(localized("FAVNEW.TITLE.NEW.BILL", "New Bill"));
    } else if (starts("nonpostingcharge")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.DELAYED.Charge", "Delayed Charge", id)
                                  : localized("FAVNEW.TITLE.NEW.DELAYED.CHARGE", "New Delayed Charge"));
    } else if (starts("recvpayment")) {
        answer = withId ? numbered("FAVNEW.TITLE.RECEIVEPAYMENT", "Receive Payment", id)
                        : contentOr(localized("FAVNEW.TITLE.NEW.RECEIVEPAYMENT", "New Receive Payment"));
    } else if (starts("estimate")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.ESTIMATE", "Estimate", id)
                                  : localized("FAVNEW.TITLE.NEW.ESTIMATE", "New Estimate"));
    } else if (starts("salesreceipt")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.SALESRECEIPT", "Sales Receipt", id)
                                  : localized("FAVNEW.TITLE.NEW.SALESRECEIPT", "New Sales Receipt"));
    } else if (starts("creditmemo")) {
        answer = contentOr(withId ? numbered("FAVNEW.TITLE.CREDITMEMO", "Credit Memo", id)
                                  : localized("FAVNEW.TITLE.NEW.CREDITMEMO", "New Credit Memo"));
    } else if (starts("clients")) {
        answer = localized("FAVNEW.TITLE.CLIENTS", "Clients");
    } else if (starts("clientdetail")) {
        answer = withId ? numbered("FAVNEW.TITLE.CLIENT", "Client", id) : localized("FAVNEW.TITLE.NEW.CLIENT", "New Client");
    } else if (starts("clientadd")) {
        answer = localized("FAVNEW.TITLE.NEW.CLIENT", "New Client");
    } else if (starts("collabrequest")) {
        answer = localized("FAVNEW.TITLE.NEW.COLLAB.REQUEST", "New Collaboration Request");
    } else if (starts("usermgt")) {
        answer = localized("FAVNEW.TITLE.TEAM", "Team");
    } else if (starts("edituser")) {
        if (withId) answer = numbered("FAVNEW.TITLE.EDITUSER", "Edit user", id);
    } else if (starts("createuser")) {
        answer = localized("FAVNEW.TITLE.NEW.ADDUSER", "Add user");
    } else if (starts("guildmate")) {
        answer = localized("FAVNEW.TITLE.GUILDMATE", "Guildmate");
    } else if (starts("timeactivity")) {
        answer = withId ? numbered("FAVNEW.TITLE.TIMEACTIVITY", "Time Activity", id)
                        : localized("FAVNEW.TITLE.NEW.TIMEACTIVITY", "New Time Activity");
    } else if (starts("homepage")) {
        answer.reset();
    } else {
        answer = contentTitle && !contentTitle->empty() ? contentTitle : wvTitle;
    }
    return answer && !answer->empty() ? *answer : genericTitle();
}

std::string ZKNFavorites::getIconNameForFav(const ZKNFavorites& favorite) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kIcons{{
        {"home", "ZKGeneric"},
        {"cust", "Customer"},
        {"vend", "Vendor"},
        {"employ", "Employee"},
        {"bank", "Transaction"},
        {"salestax", "Taxes"},
        {"sales", "Transaction"},
        {"expen", "Transaction"},
        {"app", "Apps"},
        {"payrolltax", "Taxes"},
        {"chart", "Transaction"},
        {"report", "Report"},
    }};
    const std::string route = favorite.shortURL().value_or("");
    for (const auto& [prefix, icon] : kIcons)
        if (route.starts_with(prefix)) return std::string(icon);
    return "ZKGeneric";
}
