#pragma once
// Small numeric helpers shared by physics, cue and AI code.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

namespace pugi {
class xml_attribute;
}

namespace Korvu::Utils {

class Util {
public:
    static constexpr float VECTOR_PRECISE = 10000.0f;
    static constexpr float FLOAT_PRECISE = 10000000.0f;

    // Rounds each component to 1/VECTOR_PRECISE, half to even.
    static void CutOffVector(glm::vec3& v);
    // Rounds to 1/FLOAT_PRECISE, half to even, through a 32-bit integer (|value| < 214.7; larger
    // values are rounded without it).
    static float CutOffFloat(float value);
    // Divides by the length in place; a zero vector is left unchanged.
    static void Normalize(glm::vec3& vec);
    static glm::vec3 CrossProduct(const glm::vec3& a, const glm::vec3& b);
    // Attribute text as a float with '.' as decimal separator, independent of the C locale.
    // Returns false (and leaves `out` alone) when the text is not a complete number.
    static bool FloatFromXML(const pugi::xml_attribute& attribute, float& out);
    static bool ParseFloat(const std::string& text, float& out);
    // Strict intersection of the 2-D segments ca-cb and sa-sb; touching or collinear segments do
    // not intersect. `intersection` is (0, 0) unless the result is true.
    static bool IntersectionLine(const glm::vec2& ca, const glm::vec2& cb, const glm::vec2& sa,
                                 const glm::vec2& sb, glm::vec2& intersection);

    // Whether an interface element under the pointer carries the tag ("BlockMouseUI").
    static bool CheckRaycastTagOverPointer(const std::string& tagName);
    // Whether an interface element under the pointer is on the interface layer (31).
    static bool CheckRaycastUILayerOverPointer();
};

}  // namespace Korvu::Utils
