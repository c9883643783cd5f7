/*
 * Builds error texts by appending; the element form composes its own part first and passes it on
 * to the general form, which prefixes the quoted source.
 */
#include "utils/XmlError.h"

namespace Korvu::Utils {

std::string XmlError(std::string_view source, std::string_view what) {
    std::string text = "\"";
    text.append(source).append("\": ").append(what);
    return text;
}

std::string XmlElementError(std::string_view source, std::string_view element, std::string_view what) {
    std::string text = "element <";
    text.append(element).append("> ").append(what);
    return XmlError(source, text);
}

}  // namespace Korvu::Utils
