/*
 * Sends pointer input through the whole path, from headless events or JSON scripts through Input
 * and EventSystem to widgets and handlers on scene objects. In each frame the interface is tried
 * first, and colliders are then picked through the event camera. Recorder components and button
 * callbacks write what they receive into one journal, whose order the tests compare. Input only
 * takes effect when backend.RunFrames advances a frame, so each test queues input, runs frames and
 * then reads the journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"

namespace Korvu::Engine {
namespace {

// Writes every pointer call as "name:Call" into a journal.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // The journal is borrowed from the fixture and shared by several recorders, which is how the
    // order between objects can be seen.
    explicit Recorder(std::vector<std::string>* journal) : m_journal(journal) {}
    // The point hit by the latest press, in world space.
    glm::vec3 downWorld{0.0f};
    // Written only by OnDrag, so it keeps the delta of the last frame in which the pointer moved.
    glm::vec2 lastDelta{0.0f};

    void OnPointerDown(PointerEventData& d) override {
        downWorld = d.worldPosition;
        Note("Down");
    }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& d) override {
        lastDelta = d.delta;
        Note("Drag");
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    // Prefixes the entry with the object's name, so a ball called "Ball" logs "Ball:Down".
    void Note(const char* what) { m_journal->push_back(name() + ":" + what); }
    std::vector<std::string>* m_journal;
};

// Gives each test a 1280 x 720 screen, a main camera ten units in front of the origin and an empty
// canvas. The world origin then appears at the screen centre, (640, 360), on which the literal
// positions in the tests depend.
class PointerEventsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // The engine has to be set up before the input object and the scene objects below are
        // created.
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        Application::SetMobilePlatform(false);
        // Keeps mouse events from also producing touches, which could deliver a press a second
        // time.
        Input::setMouseEmulatesTouch(false);
        input = std::make_unique<HeadlessInput>();

        GameObject* camObj = GameObject::Create("Main Camera");
        // The tag is what makes this the main camera, used for picking unless an event camera is
        // set.
        camObj->setTag(Camera::kMainCameraTag);
        camObj->transform().setPosition({0, 0, -10});
        camera = camObj->AddComponent<Camera>();

        canvasObj = GameObject::Create("Canvas");
        // A blend of 1 makes the canvas scale follow the screen height alone.
        canvasObj->AddComponent<Canvas>()->setWidthHeightBlend(1.0f);
    }
    void TearDown() override {
        // The input object goes first, while the engine it feeds still exists.
        input.reset();
        EngineTest::TearDown();
    }

    // Makes an object that can be picked, through its collider, and that logs, through its
    // recorder. The radius of 0.5 puts its front, as seen by the main camera, half a unit before
    // its centre.
    GameObject* Ball(const char* name, glm::vec3 at) {
        GameObject* obj = GameObject::Create(name);
        obj->transform().setPosition(at);
        obj->AddComponent<SphereCollider>()->setRadius(0.5f);
        obj->AddComponent<Recorder>(&journal);
        return obj;
    }
    Button* MakeButton(const char* name, GameObject* parent, glm::vec2 size) {
        GameObject* obj = GameObject::Create(name, parent);
        auto* b = obj->AddComponent<Button>();
        b->rectTransform().setSizeDelta(size);
        // The callback keeps the name as a bare pointer, so callers pass string literals, which
        // outlive the button.
        b->onClick.Add([this, name] { journal.push_back(std::string(name) + ":onClick"); });
        return b;
    }
    void Script(const std::string& json) { ASSERT_TRUE(input->LoadScriptText(json, "test-script")) << input->error(); }
    // Drops the depth that the camera returns as the third component.
    glm::vec2 ScreenOf(GameObject* obj) { return glm::vec2(camera->WorldToScreenPoint(obj->transform().position())); }

    std::unique_ptr<HeadlessInput> input;
    Camera* camera = nullptr;
    GameObject* canvasObj = nullptr;
    std::vector<std::string> journal;
};

TEST_F(PointerEventsTest, ScriptedPressClicksAButtonThroughTheEventSystem) {
    GameObject* panel = GameObject::Create("Panel", canvasObj);
    panel->AddComponent<RectTransform>()->Stretch();
    Button* ok = MakeButton("OkButton", panel, {300, 120});
    Button* off = MakeButton("OffButton", panel, {100, 100});
    // Moves the button clear of its neighbour: OkButton reaches 150 units from the centre, and
    // this one covers 350 to 450.
    off->rectTransform().setAnchoredPosition({400, 0});
    off->setInteractable(false);

    // Step frames count from 1, so the first step acts in the second frame run below. The last
    // path leads nowhere on purpose.
    Script(R"([
        {"frame": 2, "action": "pressButton", "path": "Canvas/Panel/OkButton"},
        {"frame": 5, "action": "pressButton", "path": "Canvas/Panel/OffButton"},
        {"frame": 8, "action": "pressButton", "path": "Canvas/Panel/Nothing"}
    ])");
    backend.RunFrames(2);
    EXPECT_TRUE(journal.empty());  // pressed on frame 2, released on frame 3
    // The scripted press is reported under pointer id -1, and the object stays pressed until the
    // release one frame later.
    EXPECT_EQ(EventSystem::PressedObject(-1), ok->gameObject());
    backend.RunFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"OkButton:onClick"}));
    // Runs up to frame 10, which takes in the press on the disabled button and the step that
    // fails.
    backend.RunFrames(7);
    EXPECT_EQ(journal, (std::vector<std::string>{"OkButton:onClick"}));  // not interactable: no click
    ASSERT_EQ(input->player()->errors().size(), 1u);
    // Steps are numbered from zero, so the third entry is step 2. A failing step is recorded and
    // the script still runs to its end.
    EXPECT_EQ(input->player()->errors()[0],
              "input script test-script: step 2 (\"pressButton\"): no interface element at \"Canvas/Panel/Nothing\"");
    EXPECT_TRUE(input->finished());

    // Press() takes the same gate as a click.
    EXPECT_FALSE(off->Press());
    EXPECT_TRUE(ok->Press());
    EXPECT_EQ(journal.back(), "OkButton:onClick");
}

TEST_F(PointerEventsTest, InterfaceOverABallTakesTheClickAndAnswersTagQueries) {
    GameObject* ball = Ball("Ball", {0, 0, 0});
    // Lies at the canvas centre, exactly over the ball.
    Button* cover = MakeButton("Cover", canvasObj, {200, 200});
    GameObject* blocker = GameObject::Create("Blocker", canvasObj);
    blocker->setTag("BlockMouseUI");
    blocker->setLayer(kUILayer);
    // An image with no handler of its own, placed well away from the cover, to show that blocking
    // the pointer does not depend on handling it.
    auto* blockerImage = blocker->AddComponent<Image>();
    blockerImage->rectTransform().setSizeDelta({100, 100});
    blockerImage->rectTransform().setAnchoredPosition({400, 0});

    glm::vec2 centre = ScreenOf(ball);
    ASSERT_EQ(centre, glm::vec2(640, 360));
    // Press and release fall into separate frames. Only the press needs a position, as the release
    // happens where the pointer already is.
    auto click = [&](glm::vec2 at) {
        InputEvent down = InputEvent::MouseDown(0);
        down.position = at;
        down.hasPosition = true;
        HeadlessInput::Submit(down);
        backend.RunFrames(1);
        HeadlessInput::Submit(InputEvent::MouseUp(0));
        backend.RunFrames(1);
    };
    click(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Cover:onClick"}));
    // The cover is part of the interface but has neither the tag nor the layer, so only the
    // general query is true.
    EXPECT_FALSE(EventSystem::IsPointerOverUIWithTag("BlockMouseUI"));
    EXPECT_FALSE(EventSystem::IsPointerOverUILayer());
    EXPECT_TRUE(EventSystem::IsPointerOverUI());

    journal.clear();
    cover->setRaycastTarget(false);  // no longer catches the pointer: the ball behind gets it
    click(centre);
    EXPECT_EQ(journal, (std::vector<std::string>{"Ball:Down", "Ball:Up", "Ball:Click"}));
    EXPECT_NEAR(ball->GetComponent<Recorder>()->downWorld.z, -0.5f, 1e-4f);  // the front of the sphere

    journal.clear();
    glm::vec2 overBlocker = blockerImage->rectTransform().screenRect().center();
    // 400 canvas units times 720 / 1080 is about 266.7 px, which puts the blocker's centre near x
    // = 906.7.
    ASSERT_NEAR(overBlocker.x, 640 + 400 * 720.0f / 1080.0f, 1e-3f);  // canvas units scale with the height
    click(overBlocker);
    EXPECT_TRUE(journal.empty());  // an image without handlers still blocks the scene
    EXPECT_TRUE(EventSystem::IsPointerOverUIWithTag("BlockMouseUI"));
    EXPECT_TRUE(EventSystem::IsPointerOverUILayer(kUILayer));
    // The list holds the blocker alone; the canvas that contains it is not reported.
    std::vector<GameObject*> under = EventSystem::UIElementsUnderPoint(overBlocker);
    EXPECT_EQ(under, (std::vector<GameObject*>{blocker}));
}

TEST_F(PointerEventsTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    GameObject* ball = Ball("Ball", {0, 0, 0});
    // Writes to the same journal, so an event that strayed to this ball during the drag would
    // break the comparison.
    Ball("Other", {3, 0, 0});
    glm::vec2 c = ScreenOf(ball);
    // "after" counts from the previous step, so the seven steps fall on frames 1 to 7, one in
    // each.
    Script(R"([
        {"frame": 1, "action": "pointerDown", "object": "Ball", "via": "touch"},
        {"after": 1, "action": "touchMove", "pos": [642, 360]},
        {"after": 1, "action": "touchMove", "pos": [660, 360]},
        {"after": 1, "action": "touchMove", "pos": [660, 360]},
        {"after": 1, "action": "touchMove", "pos": [670, 365]},
        {"after": 1, "action": "touchMove", "pos": [900, 360]},
        {"after": 1, "action": "touchUp"}
    ])");
    // The script uses fixed pixels, so its distances from the press hold only if the ball is
    // exactly here.
    ASSERT_EQ(c, glm::vec2(640, 360));
    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 7; ++i) {
        // Cleared before each frame so that frames without any call show up as empty entries.
        journal.clear();
        backend.RunFrames(1);
        perFrame.push_back(journal);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"Ball:Down"},
        {},                               // 2 px: below the drag threshold
        {"Ball:BeginDrag", "Ball:Drag"},  // 20 px from the press
        {},                               // no movement, no drag call
        {"Ball:Drag"},
        {"Ball:Drag"},                // off the ball: the drag stays with it
        {"Ball:Up", "Ball:EndDrag"},  // released away from the ball: no click
    };
    EXPECT_EQ(perFrame, expected);
    // The last movement went from (670, 365) to (900, 360). The release adds no drag call and
    // leaves this value alone.
    EXPECT_EQ(ball->GetComponent<Recorder>()->lastDelta, glm::vec2(230, -5));
}

TEST_F(PointerEventsTest, ClickOnAChildColliderReachesTheParentsHandler) {
    GameObject* parent = GameObject::Create("Balls");
    // The handler sits on the parent and the collider on the child, so a hit has to be passed up
    // the tree to find a receiver.
    parent->AddComponent<Recorder>(&journal);
    GameObject* child = GameObject::Create("Ball3", parent);
    child->transform().setPosition({-2, 1, 0});
    child->AddComponent<SphereCollider>();
    Script(R"([{"frame": 1, "action": "click", "object": "Balls/Ball3"}])");
    backend.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Balls:Down", "Balls:Up", "Balls:Click"}));

    // A disabled handler receives nothing, and a press released elsewhere is no click.
    journal.clear();
    parent->GetComponent<Recorder>()->setEnabled(false);
    // Three frames have already run, so the click is set for the fourth.
    Script(R"([{"frame": 4, "action": "click", "object": "Ball3"}])");
    backend.RunFrames(3);
    EXPECT_TRUE(journal.empty());
    // No error means that the script found its target; the silence comes from the disabled
    // handler.
    EXPECT_TRUE(input->player()->errors().empty());
}

TEST_F(PointerEventsTest, EventCameraPicksThroughAnotherCamera) {
    GameObject* ball = Ball("Ball", {2, 0, 0});
    GameObject* topObj = GameObject::Create("Top");
    topObj->transform().setPosition({0, 10, 0});
    // Looks straight down, so world +Z has to serve as the up direction; +Y would be parallel to
    // the view.
    topObj->transform().LookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    Camera* top = topObj->AddComponent<Camera>();
    top->setOrthographic(true);
    top->setOrthographicSize(4);

    // The pixel at which the ball appears in the top view, which is not where the main camera
    // shows it.
    glm::vec2 seenFromTop(top->WorldToScreenPoint(ball->transform().position()));
    // Both events go into a single frame, and the handlers must still get Down, Up and Click in
    // that order.
    auto clickAt = [&](glm::vec2 at) {
        InputEvent down = InputEvent::MouseDown(0);
        down.position = at;
        down.hasPosition = true;
        HeadlessInput::Submit(down);
        HeadlessInput::Submit(InputEvent::MouseUp(0));
        backend.RunFrames(1);
    };
    clickAt(seenFromTop);
    EXPECT_TRUE(journal.empty());  // the main camera sees nothing there
    // The same pixel now hits the ball, because the picking ray starts from the top camera.
    EventSystem::setEventCamera(top);
    clickAt(seenFromTop);
    EXPECT_EQ(journal, (std::vector<std::string>{"Ball:Down", "Ball:Up", "Ball:Click"}));
    top->setEnabled(false);  // a disabled event camera falls back to the main one
    EXPECT_EQ(EventSystem::eventCamera(), camera);
}

}  // namespace
}  // namespace Korvu::Engine
