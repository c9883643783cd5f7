#pragma once
// Top-view pictures of a table for the simulator: cloth, rails, cushions, jaws, pocket holes and
// pocket areas from the table's own bodies and outlines, then ball paths and numbered balls.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "physics/TableBase.h"

namespace Korvu::Sim {

struct Rgb {
    uint8_t r, g, b;
};

class TopView {
public:
    // The picture looks down on the table with the near end (z < 0) on the left and x up.
    explicit TopView(const GameCore::Table::TableBase& table, float pixelsPerMm = 0.3f);

    void DrawTable();
    // A path as (x, z) points in mm.
    void DrawPath(const std::vector<glm::vec2>& points, Rgb colour);
    void DrawBall(glm::vec2 xz, int number, bool cueball, bool pocketed);

    bool WritePng(const std::string& path) const;

    int width() const { return _w; }
    int height() const { return _h; }
    Rgb Pixel(int px, int py) const;
    static Rgb PathColour(int index);

private:
    glm::vec2 ToPixel(glm::vec2 xz) const;
    void FillPolygon(const std::vector<glm::vec2>& xz, Rgb c, float alpha = 1.0f);
    void FillRect(float x0, float z0, float x1, float z1, Rgb c);
    void FillDisc(glm::vec2 centrePx, float radiusPx, Rgb c, float alpha = 1.0f);
    void Line(glm::vec2 aPx, glm::vec2 bPx, float widthPx, Rgb c);
    void Outline(const std::vector<glm::vec2>& xz, Rgb c);
    void Digits(glm::vec2 centrePx, int number, int scale, Rgb c);
    void Blend(int px, int py, Rgb c, float alpha);

    const GameCore::Table::TableBase& _table;
    float _scale;
    float _margin;
    int _w = 0, _h = 0;
    std::vector<uint8_t> _rgb;
};

}  // namespace Korvu::Sim
