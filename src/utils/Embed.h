#pragma once
// Loads XML data assets by resource path ("XML/Desc/Table/Pyramid_12").
#include <pugixml.hpp>
#include <string>

namespace Korvu::Utils {

class Embed {
public:
    // Loads the text asset at `resourcePath` and parses it into `doc`. On failure returns false
    // and puts a message naming the asset (and the parse error and offset) into `error`.
    static bool GetXML(const std::string& resourcePath, pugi::xml_document& doc, std::string& error);
    // Parses XML text; `sourceName` names the text in the error message.
    static bool ParseXML(const std::string& text, const std::string& sourceName, pugi::xml_document& doc,
                         std::string& error);
};

}  // namespace Korvu::Utils
