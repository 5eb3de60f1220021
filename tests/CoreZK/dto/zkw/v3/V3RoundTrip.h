#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "xml/ZKPObjectXMLMapping.h"

namespace v3test {

// The object of class T read from the text.
template <class T>
std::shared_ptr<T> read(std::string_view xml) {
    return std::dynamic_pointer_cast<T>(parseXMLData(T::runtimeClass, xml));
}

// The object written by its mapping and read back.
template <class T>
std::shared_ptr<T> reread(const std::shared_ptr<T>& object) {
    return read<T>(getXMLString(object));
}

inline bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace v3test
