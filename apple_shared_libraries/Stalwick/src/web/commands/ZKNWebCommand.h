#pragma once

#include <memory>

#include "base/Object.h"
#include "base/Value.h"
#include "web/server/ZKNWebRequest.h"
#include "web/server/ZKNWebResponse.h"

// The work that serves one bridge request; runs on a thread of its own.
class ZKNWebCommand : public base::Object {
public:
    explicit ZKNWebCommand(std::shared_ptr<ZKNWebRequest> request);

    std::string className() const override { return "ZKNWebCommand"; }

    const std::shared_ptr<ZKNWebRequest>& request() const { return request_; }
    void setRequest(std::shared_ptr<ZKNWebRequest> request) { request_ = std::move(request); }
    // The dispatcher caller's context, handed over unchanged.
    const base::Dictionary& info() const { return info_; }
    void setInfo(base::Dictionary info) { info_ = std::move(info); }

    // A response carrying the request's callback index with empty status and data. Subclasses call it
    // first, do their work, then set status and data. May throw; the dispatcher logs it and sends nothing.
    virtual std::shared_ptr<ZKNWebResponse> execute();

private:
    std::shared_ptr<ZKNWebRequest> request_;
    base::Dictionary info_;
};
