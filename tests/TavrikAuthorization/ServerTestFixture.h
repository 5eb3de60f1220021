#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/OperationQueue.h"
#include "LogCapture.h"
#include "net/TrustSettings.h"
#include "net/URL.h"
#include "SecureData.h"
#include "security/Keychain.h"
#include "security/MemoryKeychainStore.h"
#include "ServiceOperation.h"
#include "support/AuthorizationServer.h"
#include "support/TestService.h"
#include "sys/SystemInfo.h"

namespace tavriktest {

// Machine facts of the client context.
class FakeSystem : public sys::SystemInfo::Provider {
public:
    std::string computerName() override { return deviceName; }
    std::optional<std::string> hardwareModel() override { return model; }
    std::optional<std::string> fullUserName() override { return user; }

    std::string deviceName = "Office Mac";
    std::optional<std::string> model = "Book10,1";
    std::optional<std::string> user = "Ada Lovelace";
};

// The local test service with the authorization server's endpoints, a token record in a memory
// keychain, the library's log at every level and a serial queue for operations.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        keychain = std::make_shared<security::MemoryKeychainStore>();
        security::Keychain::setDefaultStore(keychain);
        net::TrustSettings::shared().setExtraCAFile(service.caFile());
        system = std::make_shared<FakeSystem>();
        sys::SystemInfo::setProvider(system);
        service.install(server);
        record = std::make_shared<SecureData>("127.0.0.1", server.options().appToken, std::nullopt, 0);
        log = LogCapture::install(5);
        queue = base::OperationQueue::make("authorization tests");
        queue->setMaxConcurrentOperationCount(1);
    }
    void TearDown() override {
        queue->cancelAllOperations();
        queue->waitUntilAllOperationsAreFinished();
        log.reset();
        sys::SystemInfo::setProvider(nullptr);
        net::TrustSettings::shared().setExtraCAFile(std::nullopt);
        security::Keychain::setDefaultStore(nullptr);
    }

    template <class Operation>
    std::shared_ptr<Operation> prepare() {
        auto operation = std::make_shared<Operation>();
        operation->setAuthorizationServerBaseUrl(net::URL::parse(server.baseURL(service)));
        operation->setSecureData(record);
        return operation;
    }
    void run(const std::shared_ptr<base::Operation>& operation) {
        queue->addOperation(operation);
        queue->waitUntilAllOperationsAreFinished();
    }

    void registerClient() {
        record->setClientId(server.options().clientId);
        record->setClientSecret(server.options().clientSecret);
    }
    void holdTokens(std::string access = "AT.held-6LkPq", std::string refresh = "RT.held-9XwZm") {
        record->setUsername(server.options().username);
        record->setAccessToken(access);
        record->setAccessTokenValidStartDateTime(base::Date(1700000000));
        record->setAccessTokenValidEndDateTime(base::Date(1700003600));
        record->setRefreshToken(refresh);
        record->setRefreshTokenValidStartDateTime(base::Date(1700000000));
        record->setRefreshTokenValidEndDateTime(base::Date(1708640000));
    }
    // Every field of the record, by key (absent ones left out).
    base::Dictionary stored() { return record->retrieveDataDictionary().value_or(base::Dictionary{}); }
    std::vector<std::string> storedKeys() { return stored().keys(); }

    // The whole captured log as one text.
    std::string logText() const {
        std::string text;
        for (const auto& line : log->messages()) text += line + "\n";
        return text;
    }
    // Each secret must be absent from the log.
    void expectLogWithout(const std::vector<std::string>& secrets) const {
        const std::string text = logText();
        for (const auto& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in\n" << text;
    }
    std::string path(std::string_view endpoint) const { return server.path(endpoint); }

    zktest::TestService service;
    zktest::AuthorizationServer server;
    std::shared_ptr<security::MemoryKeychainStore> keychain;
    std::shared_ptr<FakeSystem> system;
    std::shared_ptr<SecureData> record;
    std::shared_ptr<LogCapture> log;
    std::shared_ptr<base::OperationQueue> queue;
};

}  // namespace tavriktest
