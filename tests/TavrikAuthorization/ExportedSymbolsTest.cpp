#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The dynamic symbols the shared library defines, demangled.
std::vector<std::string> exportedSymbols() {
    const std::string command = std::string("nm -DC --defined-only '") + TAVRIK_LIBRARY_FILE + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<std::string> symbols;
    if (!pipe) return symbols;
    std::array<char, 4096> buffer;
    std::string line;
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        // "<address> <type> <name>"
        const std::size_t first = line.find(' ');
        const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        symbols.push_back(second == std::string::npos ? line : line.substr(second + 1));
        line.clear();
    }
    return symbols;
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The exported interface: the classes (with their vtables and type information), the error domains, the
// version symbols and the process-wide test values.
bool isInterface(const std::string& symbol) {
    static const std::set<std::string> data = {
        "AuthorizationClientErrorDomain", "NetworkCommunicationErrorDomain", "AuthorizationServerErrorDomain",
        "TavrikAuthorizationVersionNumber", "TavrikAuthorizationVersionString", "__simulatedNetworkDelayInterval",
        "__accessTokenExpirationOverride", "__refreshTokenExpirationOverride", "__alwaysSendClientContext"};
    if (data.contains(symbol)) return true;
    static const std::vector<std::string> classes = {
        "TavrikAuthorizationClient", "TavrikAuthorizationClientDelegate", "TavrikAuthorizationLogger",
        "TavrikAuthorizationLoggerDelegate", "TavrikAuthorizationError", "TavrikSimpleSecureStore",
        "TavrikSimpleSecureStoreDelegate", "EnvironmentInfo"};
    for (const auto& name : classes) {
        for (const char* prefix : {"", "vtable for ", "typeinfo for ", "typeinfo name for "}) {
            const std::string full = prefix + name;
            if (symbol == full && *prefix) return true;
            if (startsWith(symbol, full + "::")) return true;
        }
    }
    return false;
}

TEST(ExportedSymbolsTest, LibraryExportsOnlyItsInterface) {
    const auto symbols = exportedSymbols();
    ASSERT_FALSE(symbols.empty()) << "nm printed nothing for " << TAVRIK_LIBRARY_FILE;
    for (const auto& symbol : symbols) EXPECT_TRUE(isInterface(symbol)) << "exported: " << symbol;

    const std::set<std::string> present(symbols.begin(), symbols.end());
    for (const char* required :
         {"AuthorizationClientErrorDomain", "NetworkCommunicationErrorDomain", "AuthorizationServerErrorDomain",
          "TavrikAuthorizationVersionNumber", "TavrikAuthorizationVersionString", "TavrikAuthorizationLogger::sharedLogger()",
          "typeinfo for TavrikAuthorizationLoggerDelegate", "TavrikAuthorizationError::isAccountLockoutError() const",
          "vtable for EnvironmentInfo", "__simulatedNetworkDelayInterval", "__alwaysSendClientContext",
          "TavrikAuthorizationClient::~TavrikAuthorizationClient()"}) {
        EXPECT_TRUE(present.contains(required)) << "not exported: " << required;
    }
    // The library's own helpers stay inside.
    for (const auto& symbol : symbols) {
        for (const char* hidden : {"SecureData", "CryptoUtility", "HttpUtility", "ParamValidator", "TAErrorHandler",
                                   "KeychainItem::", "TavrikAuthorizationLibraryVersion"}) {
            EXPECT_FALSE(startsWith(symbol, hidden)) << "exported: " << symbol;
        }
    }
}

}  // namespace
