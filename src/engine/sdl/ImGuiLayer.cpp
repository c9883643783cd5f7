/*
 * Runs the Dear ImGui context: its backends, fonts, style and draw data. After a successful Init,
 * a frame goes through BeginFrame, the widgets, EndFrame, then DrawKey and Draw, which both read
 * the lists EndFrame finished. The scale comes from the window height in coarse steps, and
 * BeginFrame rebuilds fonts and style together when it moves. DrawKey digests the lists without
 * drawing them, so a caller can tell whether the interface looks different before it spends a
 * Draw.
 */
#include "engine/sdl/ImGuiLayer.h"

#include "engine/Log.h"
#include "engine/sdl/Digest.h"
#include "engine/sdl/SdlWindow.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>
#include <filesystem>

namespace Korvu::Engine::Sdl {
namespace {

// Latin-1, Cyrillic, dashes, quotes, ellipsis, numero sign.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0400, 0x045F, 0x2010, 0x2026, 0x2116, 0x2116, 0};

// Scale steps: fonts are rebuilt only when the height moves to another step.
float QuantiseScale(float scale) {
    // Rounds to eighths, then holds the result within 0.5 to 4: 1.30 * 8 = 10.4 becomes 10, giving
    // 1.25. Small height changes during a resize mostly stay on one step.
    const float stepped = std::round(scale * 8.0f) / 8.0f;
    return stepped < 0.5f ? 0.5f : (stepped > 4.0f ? 4.0f : stepped);
}

// Channels are given as 0 to 255 but alpha as 0 to 1, as ImVec4 holds it.
ImVec4 Rgb(int r, int g, int b, float a = 1.0f) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

}  // namespace

ImGuiLayer::~ImGuiLayer() { Shutdown(); }

bool ImGuiLayer::Init(SdlWindow& window, const FontFiles& fonts, std::string& error) {
    m_window = &window;
    m_files = fonts;
    // Checked before the context exists, so a missing font leaves nothing to undo. The error_code
    // overload reports trouble by returning false instead of throwing.
    for (const std::string* f : {&m_files.regular, &m_files.bold}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*f, ec)) {
            error = "font file not found: " + *f;
            return false;
        }
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the layout comes from the scene, not from a file
    io.LogFilename = nullptr;
    // The backends attach to the current ImGui context, so it has to be created first.
    if (!ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext()) ||
        !ImGui_ImplOpenGL3_Init(window.glslVersion())) {
        error = "cannot start the interface renderer";
        ImGui::DestroyContext();
        return false;
    }
    m_initialised = true;
    // BuildFonts and ApplyStyle both read m_scale, so it is set before them.
    m_scale = QuantiseScale(static_cast<float>(window.height()) / kReferenceHeight);
    BuildFonts();
    ApplyStyle();
    return true;
}

void ImGuiLayer::Shutdown() {
    if (!m_initialised) return;
    // The backends keep their state in the context and must go before it. The GL one frees its
    // objects here, so the GL context must still be current.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    m_initialised = false;
    // The font pointers belonged to the destroyed context's atlas.
    m_fonts = {};
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (m_initialised) ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::BeginFrame() {
    const float scale = QuantiseScale(static_cast<float>(m_window->height()) / kReferenceHeight);
    // Compared with the scale the fonts were built at. The rebuild has to come before NewFrame,
    // since the atlas may not change during a frame.
    if (scale != m_builtScale) {
        m_scale = scale;
        BuildFonts();
        ApplyStyle();
        // The texture on the GPU still holds the old atlas, whose glyph positions no longer match
        // the new fonts.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // The backends go first: they supply the display size, time and input that ImGui::NewFrame
    // uses.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() { ImGui::Render(); }

uint64_t ImGuiLayer::DrawKey() const {
    const ImDrawData* data = ImGui::GetDrawData();
    // 0 stands for "cannot tell", which GlRenderer::PresentFrame takes as a change.
    if (!data || !data->Valid) return 0;
    Digest d;
    d.Add(data->DisplayPos);
    d.Add(data->DisplaySize);
    d.Add(data->FramebufferScale);
    d.Add(data->CmdListsCount);
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        // Hashes the raw vertices and indices, so a moved, recoloured or retyped widget alters the
        // digest.
        d.Add(list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        d.Add(list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            d.Add(cmd.ClipRect);
            // Takes the texture's id, not its pixels: new pixels under the same id leave the
            // digest as it was.
            d.Add(cmd.TextureId);
            d.Add(cmd.VtxOffset);
            d.Add(cmd.IdxOffset);
            d.Add(cmd.ElemCount);
            d.Add(&cmd.UserCallback, sizeof(cmd.UserCallback));
        }
    }
    return d.value();
}

// Draws into whatever framebuffer is bound; GlRenderer::PresentFrame leaves the window's bound
// when it returns true.
void ImGuiLayer::Draw() { ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData()); }

// Tests m_initialised first because GetIO needs a context.
bool ImGuiLayer::wantsMouse() const { return m_initialised && ImGui::GetIO().WantCaptureMouse; }

void ImGuiLayer::BuildFonts() {
    ImGuiIO& io = ImGui::GetIO();
    // Invalidates every ImFont pointer handed out before, so callers should ask FontFor again
    // after a rebuild and not keep the old ones.
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    for (size_t i = 0; i < kFontSizes.size(); ++i) {
        // Whole pixel sizes: 24 at scale 1.25 gives 30. The rounded size is also stored, as
        // FontFor compares against it.
        const float px = std::round(kFontSizes[i] * m_scale);
        m_pixelSizes[i] = px;
        // ImGui keeps the pointer to the glyph ranges until the atlas is built, so that array must
        // outlive this call.
        m_fonts[0][i] = io.Fonts->AddFontFromFileTTF(m_files.regular.c_str(), px, &config, kGlyphRanges);
        m_fonts[1][i] = io.Fonts->AddFontFromFileTTF(m_files.bold.c_str(), px, &config, kGlyphRanges);
    }
    // The 24 px regular face is the default for plain ImGui widgets.
    io.FontDefault = m_fonts[0][1];
    io.Fonts->Build();
    // Marks the fonts as current; BeginFrame would otherwise rebuild them on every frame.
    m_builtScale = m_scale;
}

ImFont* ImGuiLayer::FontFor(FontWeight weight, float pixelSize) const {
    const auto& row = m_fonts[weight == FontWeight::Bold ? 1 : 0];
    // Takes the first face of at least 95% of the request, so asking for 40 accepts 38 before
    // moving on to a larger one. This needs the sizes in ascending order; a request beyond them
    // all gets the last face.
    for (size_t i = 0; i < m_pixelSizes.size(); ++i)
        if (m_pixelSizes[i] >= pixelSize * 0.95f) return row[i];
    return row.back();
}

void ImGuiLayer::ApplyStyle() { ApplyGameStyle(m_scale); }

void ApplyGameStyle(float scale) {
    ImGuiStyle style;  // fresh defaults, so repeated scaling does not compound
    style.WindowPadding = ImVec2(22, 18);
    style.FramePadding = ImVec2(20, 12);
    style.ItemSpacing = ImVec2(14, 14);
    style.ItemInnerSpacing = ImVec2(10, 8);
    // Widens the area that reacts to a touch by 6 units on each side without changing what is
    // drawn.
    style.TouchExtraPadding = ImVec2(6, 6);
    style.IndentSpacing = 24;
    style.ScrollbarSize = 22;
    style.GrabMinSize = 30;
    style.WindowBorderSize = 2;
    style.ChildBorderSize = 1;
    style.PopupBorderSize = 2;
    style.FrameBorderSize = 0;
    style.WindowRounding = 20;
    style.ChildRounding = 14;
    style.FrameRounding = 14;
    style.PopupRounding = 14;
    style.ScrollbarRounding = 12;
    style.GrabRounding = 14;
    style.TabRounding = 12;
    style.WindowTitleAlign = ImVec2(0.5f, 0.5f);
    style.ButtonTextAlign = ImVec2(0.5f, 0.5f);
    style.AntiAliasedLines = true;
    style.AntiAliasedFill = true;

    // Points into the local style, so the live colours stay as they are until the final
    // assignment. Entries not set below keep ImGui's defaults.
    ImVec4* c = style.Colors;
    const ImVec4 cream = Rgb(250, 238, 212);
    const ImVec4 brass = Rgb(222, 170, 74);
    const ImVec4 brassLight = Rgb(244, 200, 110);
    const ImVec4 walnut = Rgb(46, 28, 16, 0.94f);
    const ImVec4 walnutLight = Rgb(84, 52, 28);
    const ImVec4 amber = Rgb(196, 120, 40);
    c[ImGuiCol_Text] = cream;
    c[ImGuiCol_TextDisabled] = Rgb(170, 150, 120);
    c[ImGuiCol_WindowBg] = walnut;
    // Alpha 0 lets the parent window's background show through child areas.
    c[ImGuiCol_ChildBg] = Rgb(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = walnut;
    c[ImGuiCol_Border] = Rgb(222, 170, 74, 0.55f);
    c[ImGuiCol_BorderShadow] = Rgb(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = walnutLight;
    c[ImGuiCol_FrameBgHovered] = Rgb(110, 70, 38);
    c[ImGuiCol_FrameBgActive] = Rgb(128, 82, 44);
    c[ImGuiCol_TitleBg] = Rgb(70, 40, 20);
    c[ImGuiCol_TitleBgActive] = Rgb(96, 56, 26);
    c[ImGuiCol_TitleBgCollapsed] = Rgb(70, 40, 20, 0.7f);
    c[ImGuiCol_MenuBarBg] = Rgb(60, 36, 18);
    c[ImGuiCol_ScrollbarBg] = Rgb(30, 18, 10, 0.6f);
    c[ImGuiCol_ScrollbarGrab] = amber;
    c[ImGuiCol_ScrollbarGrabHovered] = brass;
    c[ImGuiCol_ScrollbarGrabActive] = brassLight;
    c[ImGuiCol_CheckMark] = brassLight;
    c[ImGuiCol_SliderGrab] = brass;
    c[ImGuiCol_SliderGrabActive] = brassLight;
    c[ImGuiCol_Button] = amber;
    c[ImGuiCol_ButtonHovered] = Rgb(220, 144, 56);
    // Hovering lightens the amber and pressing darkens it, so the two states differ in direction.
    c[ImGuiCol_ButtonActive] = Rgb(166, 96, 30);
    c[ImGuiCol_Header] = Rgb(150, 90, 36);
    c[ImGuiCol_HeaderHovered] = Rgb(186, 116, 44);
    c[ImGuiCol_HeaderActive] = Rgb(206, 136, 56);
    c[ImGuiCol_Separator] = Rgb(222, 170, 74, 0.5f);
    c[ImGuiCol_SeparatorHovered] = brass;
    c[ImGuiCol_SeparatorActive] = brassLight;
    c[ImGuiCol_ResizeGrip] = Rgb(222, 170, 74, 0.3f);
    c[ImGuiCol_ResizeGripHovered] = brass;
    c[ImGuiCol_ResizeGripActive] = brassLight;
    c[ImGuiCol_Tab] = Rgb(110, 66, 30);
    c[ImGuiCol_TabHovered] = Rgb(196, 120, 40);
    c[ImGuiCol_TabActive] = Rgb(166, 100, 36);
    c[ImGuiCol_TabUnfocused] = Rgb(90, 56, 28);
    c[ImGuiCol_TabUnfocusedActive] = Rgb(130, 80, 34);
    c[ImGuiCol_PlotHistogram] = brass;
    c[ImGuiCol_TextSelectedBg] = Rgb(222, 170, 74, 0.35f);
    c[ImGuiCol_NavHighlight] = brassLight;
    c[ImGuiCol_ModalWindowDimBg] = Rgb(10, 6, 2, 0.6f);

    // The sizes above are for scale 1. ImGui multiplies and rounds down, so the window padding of
    // 22x18 becomes 27x22 at 1.25.
    style.ScaleAllSizes(scale);
    // Replaces the whole live style, so a change made to it elsewhere is lost whenever the scale
    // step moves.
    ImGui::GetStyle() = style;
}

}  // namespace Korvu::Engine::Sdl
