#pragma once

#include <memory>
#include <string>

#include "base/Object.h"
#include "xml/ZKPObjectXMLMapping.h"

namespace coreztest {

// The object's XML with the writer's runs of blanks (where empty attributes were left out) made one, and
// none before ">" or "/>", so that tests can look for exact element heads.
inline std::string squeezedXML(const std::shared_ptr<base::Object>& object) {
    const std::string xml = getXMLString(object);
    std::string out;
    out.reserve(xml.size());
    for (char c : xml) {
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        if ((c == '>' || c == '/') && !out.empty() && out.back() == ' ') out.pop_back();
        out.push_back(c);
    }
    return out;
}

// How often part occurs in text.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace coreztest
