#include "ui/windows/WindowManager.h"

#include <algorithm>

#include "engine/Templates.h"
#include "engine/ui/Canvas.h"
#include "ui/controls/UILook.h"
#include "ui/controls/UISounds.h"
#include "ui/windows/WindowTemplates.h"
#include "ui/windows/Windows.h"
#include "utils/Log.h"

namespace Korvu::Managers {

using namespace Korvu::Engine;
using Korvu::UIControllers::UISound;
using Korvu::UIControllers::UISounds;
using Korvu::Utils::Log;

namespace {
constexpr const char* kOverlayCanvas = "OverlayCanvas";
constexpr const char* kDebugCanvas = "DebugCanvas";
constexpr const char* kBlurCanvas = "BlurCanvas";

GameObject* Open(UISound sound, const std::string& templatePath) {
    UISounds::Play(sound);
    return WindowManager::ShowWindow(templatePath);
}

WindowManager* Manager() { return WindowManager::instance(); }

std::string TemplateOf(std::string WindowManager::*field) {
    WindowManager* m = Manager();
    return m ? m->*field : std::string();
}
}  // namespace

void WindowManager::Awake() {
    _instance = this;
    canvasesOnScreen_.clear();
    windowsStack_.clear();
}

void WindowManager::OnDestroy() {
    if (_instance.get() == this || !_instance) {
        _instance.reset();
        windowsStack_.clear();
        canvasesOnScreen_.clear();
    }
}

WindowManager* WindowManager::Create(bool persistent) {
    UIControllers::WindowTemplates::RegisterAll();
    GameObject* root = GameObject::Create("WindowManager");

    GameObject* blurCanvasObj = GameObject::Create(kBlurCanvas, root);
    auto* blurCanvas = blurCanvasObj->AddComponent<Canvas>();
    blurCanvas->setSortOrder(90);
    GameObject* blur = UIControllers::Look::Stretched("Blur", blurCanvasObj);
    UIControllers::Look::Fill(blur, UIControllers::Look::kBlur, "", true);  // the game behind takes no touch
    blur->SetActive(false);

    GameObject* canvasObj = GameObject::Create("WindowsCanvas", root);
    canvasObj->AddComponent<Canvas>()->setSortOrder(100);

    auto* manager = root->AddComponent<WindowManager>();
    manager->canvas = canvasObj;
    if (persistent) GameObject::DontDestroyOnLoad(root);
    return manager;
}

bool WindowManager::Exists(const ObjectRef<GameObject>& ref) {
    GameObject* obj = ref.get();
    return obj && !obj->isDestroyPending();
}

std::vector<GameObject*> WindowManager::OpenWindows() {
    std::vector<GameObject*> out;
    for (auto& w : windowsStack_)
        if (Exists(w)) out.push_back(w.get());
    return out;
}

GameObject* WindowManager::ShowWindow(const std::string& templatePath) {
    Log::Push("Открываем окно", templatePath);
    WindowManager* m = Manager();
    if (!m || !Exists(m->canvas)) {
        Log::Push("нет менеджера окон для", templatePath);
        return nullptr;
    }
    if (templatePath.empty() || !Templates::Exists(templatePath)) {
        Log::Push("нет шаблона окна", templatePath);
        return nullptr;
    }
    if (windowsStack_.empty()) HideCanvases();
    for (auto& w : windowsStack_)
        if (Exists(w)) w->SetActive(false);
    GameObject* window = Templates::Instantiate(templatePath, m->canvas.get());
    if (!window) return nullptr;
    windowsStack_.push_back(window);
    return window;
}

void WindowManager::CloseWindow(GameObject* window) {
    if (!window || window->isDestroyPending()) return;
    Log::Push("Закрываем окно", window->name());
    GameObject::Destroy(window);
    if (!Manager()) {
        Log::Push("стек окон не существует");
        return;
    }
    auto it = std::find_if(windowsStack_.begin(), windowsStack_.end(),
                           [window](const ObjectRef<GameObject>& w) { return w.get() == window; });
    if (it != windowsStack_.end()) windowsStack_.erase(it);
    // Windows destroyed behind the manager's back leave the stack too.
    std::erase_if(windowsStack_, [](const ObjectRef<GameObject>& w) { return !Exists(w); });
    if (!windowsStack_.empty()) windowsStack_.back()->SetActive(true);
    Log::Push("Окно закрыто. В стеке осталось окон:", static_cast<int>(windowsStack_.size()));
    if (windowsStack_.empty()) RestoreCanvases();
}

void WindowManager::CloseAllWindows() {
    for (auto& w : windowsStack_)
        if (Exists(w)) GameObject::Destroy(w.get());
    windowsStack_.clear();
    RestoreCanvases();
}

void WindowManager::HideCanvases() {
    const std::vector<Canvas*> canvases = Canvas::SortedCanvases();
    Log::Push("Прячем все канвасы");
    canvasesOnScreen_.clear();
    GameObject* own = Manager() ? Manager()->canvas.get() : nullptr;
    for (Canvas* c : canvases) {
        GameObject* obj = c->gameObject();
        const std::string& name = obj->name();
        if (name == kBlurCanvas) {
            if (obj->childCount() > 0) obj->GetChild(0)->SetActive(true);
            continue;
        }
        if (name == kOverlayCanvas || name == kDebugCanvas || obj == own || !obj->activeInHierarchy()) continue;
        canvasesOnScreen_.push_back(obj);
        obj->SetActive(false);
        Log::Push("спрятали-->", name);
    }
    Log::Push("спрятано канвасов", static_cast<int>(canvasesOnScreen_.size()));
}

void WindowManager::RestoreCanvases() {
    Log::Push("Восстанавливаем все канвасы", static_cast<int>(canvasesOnScreen_.size()));
    for (auto& c : canvasesOnScreen_) Log::Push("в стеке нашелся канвас", c ? c->name() : std::string());
    for (auto& c : canvasesOnScreen_) {
        Log::Push("восстановили-->", c ? c->name() : std::string());
        if (GameObject* obj = c.get(); obj && !obj->isDestroyPending()) {
            obj->SetActive(true);
            Log::Push(obj->name());
        }
    }
    // With no window left the blur layer would cover the game and swallow its touches.
    for (Canvas* c : Canvas::SortedCanvases())
        if (c->gameObject()->name() == kBlurCanvas && c->gameObject()->childCount() > 0)
            c->gameObject()->GetChild(0)->SetActive(false);
}

GameObject* WindowManager::ShowSettingsWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::settingsWindowTemplate));
}
GameObject* WindowManager::ShowPauseWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::pauseWindowTemplate));
}
GameObject* WindowManager::ShowGameParametersWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::gameParametersWindowTemplate));
}
GameObject* WindowManager::ShowSuccessWindow(int stars) {
    UISounds::Play(UISound::Win);
    CloseAllWindows();
    UIControllers::WindowsControllers::SuccessWindowController::_starsCount = stars;
    return ShowWindow(TemplateOf(&WindowManager::successWindowTemplate));
}
GameObject* WindowManager::ShowWinWindow(int stars) {
    UISounds::Play(UISound::Win);
    CloseAllWindows();
    UIControllers::WindowsControllers::WinWindowController::_starsCount = stars;
    return ShowWindow(TemplateOf(&WindowManager::winWindowTemplate));
}
GameObject* WindowManager::ShowFailWindow() {
    UISounds::Play(UISound::Lose);
    CloseAllWindows();
    return ShowWindow(TemplateOf(&WindowManager::failWindowTemplate));
}
GameObject* WindowManager::ShowLoseWindow() {
    UISounds::Play(UISound::Lose);
    CloseAllWindows();
    return ShowWindow(TemplateOf(&WindowManager::loseWindowTemplate));
}
GameObject* WindowManager::ShowUnderConstructionWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::underConstructionWindowTemplate));
}
GameObject* WindowManager::ShowExitConfirmationWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::exitConfirmationWindowTemplate));
}
GameObject* WindowManager::ShowQuestsWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::questsWindowTemplate));
}
GameObject* WindowManager::ShowTrainingParametersWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::trainingParametersWindowTemplate));
}
GameObject* WindowManager::HintsSelectWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::hintSelectWindowTemplate));
}
GameObject* WindowManager::ShowAdNotReadyWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::adNotReadyWindowTemplate));
}
GameObject* WindowManager::ShowTutorialCompleteWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::tutorialCompleteWindowTemplate));
}
GameObject* WindowManager::ShowAddLivesWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::addLivesWindowTemplate));
}
GameObject* WindowManager::ShowAddTimebacksWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::addTimeBacksWindowTemplate));
}
GameObject* WindowManager::ShowUpdateWindow() {
    return Open(UISound::WindowOpen, TemplateOf(&WindowManager::updateWindowTemplate));
}

}  // namespace Korvu::Managers
