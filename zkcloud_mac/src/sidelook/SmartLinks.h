/*
 * Names the web routes behind the go-to menu and gathers them in one array that fixes their order.
 * The views point at string literals, which live as long as the program, so they can be kept and
 * copied freely.
 */
#pragma once

#include <array>
#include <string_view>

namespace sidelook {

// The pages the companion's go-to menu opens, as routes relative to the web application.
inline constexpr std::string_view kSmartLinkHome = "homepage";
inline constexpr std::string_view kSmartLinkCustomers = "customers";
inline constexpr std::string_view kSmartLinkVendors = "vendors";
inline constexpr std::string_view kSmartLinkEmployees = "employees";
inline constexpr std::string_view kSmartLinkBanking = "banking";
inline constexpr std::string_view kSmartLinkSales = "sales";
inline constexpr std::string_view kSmartLinkExpenses = "expenses";
inline constexpr std::string_view kSmartLinkRegisters = "registers";
inline constexpr std::string_view kSmartLinkPrintChecks = "printchecks";
inline constexpr std::string_view kSmartLinkReports = "reports";
inline constexpr std::string_view kSmartLinkTaxes = "salestax";
inline constexpr std::string_view kSmartLinkAppCenter = "appcenter";

// The size is written out. A thirteenth entry without a new size fails to compile, while removing
// one without lowering the 12 leaves an empty route at the end.
inline constexpr std::array<std::string_view, 12> kGoToSmartLinks = {
    kSmartLinkHome,      kSmartLinkCustomers,  kSmartLinkVendors, kSmartLinkEmployees,
    kSmartLinkBanking,   kSmartLinkSales,      kSmartLinkExpenses, kSmartLinkRegisters,
    kSmartLinkPrintChecks, kSmartLinkReports,  kSmartLinkTaxes,   kSmartLinkAppCenter,
};

}  // namespace sidelook
