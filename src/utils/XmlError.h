#pragma once
// The wording of a malformed XML data asset's error: the asset's name in quotes, then what is
// wrong, so every message names the file (and the element where there is one).
#include <string>
#include <string_view>

namespace Korvu::Utils {

// "\"source\": what"
std::string XmlError(std::string_view source, std::string_view what);
// "\"source\": element <element> what"
std::string XmlElementError(std::string_view source, std::string_view element, std::string_view what);

}  // namespace Korvu::Utils
