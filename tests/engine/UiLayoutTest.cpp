/*
 * Checks how canvas-relative anchors, pivots, offsets and sizes become screen rectangles in
 * pixels, measured from the bottom-left corner, and how widgets are then found by path or by
 * screen point. The fixture builds one canvas with a 1920x1080 reference. Tests set the screen
 * size and the width/height blend first, since both feed the scale factor, then hang widgets under
 * the canvas and read their rectangles back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {
namespace {

// The tolerance is a thousandth of a pixel, as scaled layouts give fractional edges that need not
// match bit for bit.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class UiLayoutTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvasObj = GameObject::Create("Canvas");
        canvas = canvasObj->AddComponent<Canvas>();
        canvas->setReferenceResolution({1920, 1080});
    }
    // Both anchors sit at one point, so the size delta is the widget's full size and the position
    // is the offset from that anchor to the pivot, in reference units.
    RectTransform* Widget(const char* name, GameObject* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos,
                          glm::vec2 size) {
        GameObject* obj = GameObject::Create(name, parent);
        auto* rt = obj->AddComponent<RectTransform>();
        rt->setAnchors(anchor, anchor);
        rt->setPivot(pivot);
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        return rt;
    }
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, CornerAnchoredWidgetsStayInTheirCornerAt4x3And21x9) {
    RectTransform* topRight = Widget("Pause", canvasObj, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
    RectTransform* bottomCentre = Widget("Power", canvasObj, {0.5f, 0}, {0.5f, 0}, {0, 30}, {400, 60});
    // At 1440x1080 with scale 1, the pause button's left edge is 1440 - 20 - 200 = 1220 and its
    // bottom edge 1080 - 20 - 100 = 960.
    struct Case {
        int width, height;
        float match;
        float scale;
        Rect pause, power;
    };
    const float s219 = 2520.0f / 1920.0f;
    const std::vector<Case> cases = {
        // Matching the height keeps widgets the same size in pixels while the width changes.
        {1440, 1080, 1.0f, 1.0f, {1220, 960, 200, 100}, {520, 30, 400, 60}},
        {2520, 1080, 1.0f, 1.0f, {2300, 960, 200, 100}, {1060, 30, 400, 60}},
        // Matching the width scales them with the width.
        {2520, 1080, 0.0f, s219, {2520 - 220 * s219, 1080 - 120 * s219, 200 * s219, 100 * s219},
         {1260 - 200 * s219, 30 * s219, 400 * s219, 60 * s219}},
        // Half way blends in log space: sqrt(0.75 * 1) at 4:3.
        {1440, 1080, 0.5f, std::sqrt(0.75f), {}, {}},
    };
    // The widgets are made once and kept across the cases, so each pass also shows that a new
    // screen size or blend reaches existing rectangles.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas->setWidthHeightBlend(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // A case with empty rectangles checks the scale factor alone.
        if (c.pause.width == 0) continue;
        const Rect& p = c.pause;
        ExpectRect(topRight->screenRect(), p.x, p.y, p.width, p.height);
        const Rect& q = c.power;
        ExpectRect(bottomCentre->screenRect(), q.x, q.y, q.width, q.height);
    }
}

TEST_F(UiLayoutTest, StretchNestingAndScaleAboutThePivot) {
    // The screen equals the reference size, so the scale is 1 and the numbers below are plain
    // pixels.
    Screen::SetSize(1920, 1080);
    canvas->setWidthHeightBlend(1.0f);
    GameObject* panelObj = GameObject::Create("Panel", canvasObj);
    auto* panel = panelObj->AddComponent<RectTransform>();
    // The insets run left, bottom, right, top: the width is 1920 - 10 - 30 = 1880 and the height
    // 1080 - 20 - 40 = 1020.
    panel->Stretch(10, 20, 30, 40);
    ExpectRect(panel->screenRect(), 10, 20, 1880, 1020);

    // A child stretched over the right half of the panel, and a point-anchored child in its centre.
    GameObject* halfObj = GameObject::Create("Half", panelObj);
    auto* half = halfObj->AddComponent<RectTransform>();
    half->setAnchors({0.5f, 0}, {1, 1});
    // With the anchors apart, the size delta is added to the span between them, so zero fills it
    // exactly: 1880 / 2 = 940 wide, starting at 10 + 940 = 950.
    half->setSizeDelta({0, 0});
    ExpectRect(half->screenRect(), 950, 20, 940, 1020);
    RectTransform* dot = Widget("Dot", halfObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    ExpectRect(dot->screenRect(), 1420 - 50, 530 - 25, 100, 50);

    // Scaling the half-panel by 0.5 about its centre scales its children about the same point.
    half->setPivot({0.5f, 0.5f});
    // A zero offset puts the pivot on the centre of the anchored area, (950 + 470, 20 + 510) =
    // (1420, 530), so the half-panel still fills that area before the scale is applied.
    half->setAnchoredPosition({0, 0});
    halfObj->transform().setLocalScale({0.5f, 0.5f, 1});
    ExpectRect(half->screenRect(), 1420 - 235, 530 - 255, 470, 510);
    ExpectRect(dot->screenRect(), 1420 - 25, 530 - 12.5f, 50, 25);
    // The unscaled layout rectangle does not change.
    ExpectRect(dot->rect(), 1420 - 50, 530 - 25, 100, 50);
}

TEST_F(UiLayoutTest, WidgetPathsAndTopmostFirstHits) {
    Screen::SetSize(1920, 1080);
    canvas->setWidthHeightBlend(1.0f);
    GameObject* panel = GameObject::Create("Panel", canvasObj);
    panel->AddComponent<Panel>()->rectTransform().Stretch();
    GameObject* ok = GameObject::Create("OkButton", panel);
    // Only the size is set; the hits at (960, 540) rely on the default anchors and pivot leaving
    // the button over the screen centre.
    ok->AddComponent<Button>()->rectTransform().setSizeDelta({300, 100});
    GameObject* label = GameObject::Create("Label", ok);
    label->AddComponent<Text>()->rectTransform().Stretch();

    // A path starts with the canvas's own name, and a missing step anywhere gives null.
    EXPECT_EQ(Canvas::FindWidget("Canvas/Panel/OkButton"), ok);
    EXPECT_EQ(Canvas::FindWidget("Canvas"), canvasObj);
    EXPECT_EQ(Canvas::FindWidget("Canvas/Panel/Missing"), nullptr);
    EXPECT_EQ(Canvas::FindWidget("Other/Panel"), nullptr);
    EXPECT_EQ(Canvas::PathOf(label), "Canvas/Panel/OkButton/Label");

    // The label is no raycast target; the button over the panel comes first.
    std::vector<Visual*> hits = Canvas::RaycastAll({960, 540});
    // An assertion, because the lines after it index both entries.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject(), ok);
    EXPECT_EQ(hits[1]->gameObject(), panel);

    // A second canvas with a higher sort order is hit first.
    GameObject* overlayObj = GameObject::Create("Overlay");
    auto* overlay = overlayObj->AddComponent<Canvas>();
    overlay->setSortOrder(5);
    GameObject* cover = GameObject::Create("Cover", overlayObj);
    cover->AddComponent<Image>()->rectTransform().Stretch();
    EXPECT_EQ(Canvas::RaycastAll({960, 540}).front()->gameObject(), cover);
    // An inactive canvas drops out of the hits, so the button is in front again.
    overlayObj->SetActive(false);
    EXPECT_EQ(Canvas::RaycastAll({960, 540}).front()->gameObject(), ok);
}

}  // namespace
}  // namespace Korvu::Engine
