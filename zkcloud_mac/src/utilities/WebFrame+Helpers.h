#pragma once

#include <optional>
#include <string>
#include <variant>

#include "web/Element.h"
#include "web/Frame.h"

// What a frame is matched against: a page element, a text, or nothing.
using ZKNFrameIdentifier = std::variant<std::monostate, web::Element, std::string>;

// An element: whether it is the frame's frame element; a main frame (no frame element) matches when it
// is the main frame of its web view. A text: whether it is the frame's name or its frame element's "id".
// Nothing matches nothing.
bool matchesIdentifier(const web::Frame& frame, const ZKNFrameIdentifier& identifier);
