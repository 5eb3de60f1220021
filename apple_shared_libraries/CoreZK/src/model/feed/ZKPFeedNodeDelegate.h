#pragma once

#include <string_view>

class ZKPFeedNode;

// An outside matcher a user interface may give a feed node; asked last, after the node's own texts.
class ZKPFeedNodeDelegate {
public:
    virtual ~ZKPFeedNodeDelegate() = default;
    virtual bool feedNode(const ZKPFeedNode& node, std::string_view filter) = 0;
};
