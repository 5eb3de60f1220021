#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Coding.h"
#include "base/Object.h"
#include "base/SequenceChecker.h"
#include "oauth/OAuthRealmInfo.h"

// The signed-in service user with the companies list (root element "ZkwUser" of the realms document).
// Users are equal only to themselves. The companies list may be replaced while other threads read it.
class OAuthZKWUser : public base::Object, public base::Coding {
public:
    using Realms = std::vector<std::shared_ptr<OAuthRealmInfo>>;
    using Text = std::optional<std::string>;

    OAuthZKWUser() = default;
    OAuthZKWUser(const OAuthZKWUser& other);

    const Text& loginName() const { return loginName_; }
    void setLoginName(Text name) { loginName_ = std::move(name); }
    const Text& ticket() const { return ticket_; }
    void setTicket(Text ticket) { ticket_ = std::move(ticket); }
    // The user's agent id ("AgentId").
    const Text& authId() const { return authId_; }
    void setAuthId(Text id) { authId_ = std::move(id); }
    // None until a list is set.
    std::optional<Realms> realms() const;
    void setRealms(std::optional<Realms> realms);
    // Empty when there is no list.
    Realms realmList() const;
    std::shared_ptr<OAuthRealmInfo> getFirstRealm() const;

    // Root attributes "xmlns:zkw", "xmlns", "xmlns:zkj"; written when they hold values, never filled by a read.
    const Text& xmlnsZKW() const { return xmlnsZKW_; }
    void setXmlnsZKW(Text value) { xmlnsZKW_ = std::move(value); }
    const Text& xmlns() const { return xmlns_; }
    void setXmlns(Text value) { xmlns_ = std::move(value); }
    const Text& xmlnsZKJ() const { return xmlnsZKJ_; }
    void setXmlnsZKJ(Text value) { xmlnsZKJ_ = std::move(value); }

    // Leaves the ticket out.
    std::string description() const override;

    // Keys "loginName", "authId", "realms"; the ticket and the namespaces are not archived.
    void encodeWithCoder(base::Coder& coder) const override;
    bool initWithCoder(base::Coder& coder) override;

    static const base::Class& runtimeClass;

private:
    Text loginName_;
    Text ticket_;
    Text authId_;
    Text xmlnsZKW_;
    Text xmlns_;
    Text xmlnsZKJ_;
    mutable base::Mutex realmsMutex_;
    std::optional<Realms> realms_;
};
