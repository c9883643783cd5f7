/*
 * Fetches XML text from the engine's assets and parses it with pugixml, reporting a missing asset
 * or a parse error as false plus a message.
 */
#include "utils/Embed.h"

#include "engine/Application.h"
#include "utils/XmlError.h"

namespace Korvu::Utils {

bool Embed::GetXML(const std::string& resourcePath, pugi::xml_document& doc, std::string& error) {
    // An absent asset ends the call before the parser runs, so doc is left untouched.
    auto text = Engine::Application::LoadTextAsset(resourcePath);
    if (!text) {
        error = "data asset \"" + resourcePath + "\" not found";
        return false;
    }
    return ParseXML(*text, resourcePath, doc, error);
}

bool Embed::ParseXML(const std::string& text, const std::string& sourceName, pugi::xml_document& doc,
                     std::string& error) {
    // load_buffer works on its own copy, so doc stays valid after text is gone.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = XmlError(sourceName, "XML parse error at offset " + std::to_string(result.offset) + ": " +
                                         result.description());
        return false;
    }
    return true;
}

}  // namespace Korvu::Utils
