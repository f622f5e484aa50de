// ui_preview: draws a UI prefab or scene offscreen with the GL renderer and
// writes PNGs, so the screens can be looked at without a phone.
//
//   ui_preview ui/gameplay_ui out/pause.png Screens/PauseScreen
//   ui_preview --scene scenes/mainmenu.json out/title.png
//   ui_preview ui/gameplay_ui out/hud.png --size 2340x1080 --safe 132,42,2076,1038
//
// --list prints every object's path instead of drawing.
// Every path after the output file is made active (paths relative to the
// prefab's root; in a scene, absolute). --hide makes paths inactive. Without
// --size it draws a 1280x720 phone and a 2340x1080 phone with a notch on the
// left and a home bar below, writing <out>_1280x720.png and <out>_2340x1080.png.
// --set "Path:Component.field=value" writes a field first, for showing a bar
// part full or a different text (value as in scene data; strings bare).
// The 3D world is stood in for by a sky and a field behind the UI (--plain
// for a flat grey).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSetup.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

using namespace furrow;

namespace {

struct Shot {
    glm::ivec2 size;
    std::optional<glm::vec4> safe;
    std::string file;
};

std::optional<glm::ivec2> parseSize(const std::string& s) {
    int w = 0, h = 0;
    if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return std::nullopt;
    return glm::ivec2(w, h);
}

std::optional<glm::vec4> parseSafe(const std::string& s) {
    float x, y, w, h;
    if (std::sscanf(s.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return std::nullopt;
    return glm::vec4(x, y, w, h);
}

std::string withSuffix(const std::string& file, glm::ivec2 size) {
    std::filesystem::path p(file);
    const std::string stem = p.stem().string() + "_" + std::to_string(size.x) + "x" + std::to_string(size.y);
    return (p.parent_path() / (stem + ".png")).string();
}

// "Path:Component.field=value": the field written as scene data would.
template <class Find>
std::optional<std::string> setField(const std::string& assignment, Find&& find) {
    const size_t eq = assignment.find('=');
    const size_t colon = assignment.rfind(':', eq);
    const size_t dot = colon == std::string::npos ? std::string::npos : assignment.find('.', colon);
    if (eq == std::string::npos || colon == std::string::npos || dot == std::string::npos || dot > eq)
        return "want Path:Component.field=value";
    Object* o = find(assignment.substr(0, colon));
    if (!o) return "no such object";
    const std::string comp = assignment.substr(colon + 1, dot - colon - 1);
    const std::string field = assignment.substr(dot + 1, eq - dot - 1);
    for (const auto& c : o->components()) {
        if (c->typeInfo().name != comp) continue;
        const FieldInfo* f = c->typeInfo().findField(field);
        if (!f) return "no field " + field;
        return SceneLoader::setFieldFromText(*f->type, f->address(c->typeInfo().self(c.get())),
                                             assignment.substr(eq + 1), o);
    }
    return "no component " + comp;
}

// A sky and a ploughed field where the 3D world would be.
void drawBackdrop(Renderer& r, glm::ivec2 size, std::optional<TextureId> grass) {
    const float w = float(size.x), h = float(size.y);
    r.beginUi(std::nullopt);
    PanelStyle sky;
    sky.fill = colourFromHex(0x7cc6ee);
    sky.fillBottom = colourFromHex(0xcdeefb);
    sky.cornerRadius = 0.0f;
    r.drawPanel(Rect{0, h * 0.45f, w, h * 0.55f}, sky);
    const Colour hills[] = {colourFromHex(0x9ccf62), colourFromHex(0x7dbb4c), colourFromHex(0x8cc152)};
    const float centres[] = {0.15f, 0.55f, 0.92f}, widths[] = {0.6f, 0.7f, 0.55f}, tops[] = {0.6f, 0.56f, 0.62f};
    for (int i = 0; i < 3; ++i) {
        PanelStyle hill;
        hill.fill = hills[i];
        hill.fillBottom = colourFromHex(0x6fae4a);
        const float hw = w * widths[i], top = h * tops[i];
        hill.cornerRadius = hw * 0.5f;
        r.drawPanel(Rect{w * centres[i] - hw * 0.5f, top - hw, hw, hw}, hill);
    }
    r.drawQuad(Rect{0, 0, w, h * 0.47f}, colourFromHex(0xb8d98a), grass, Rect{0, 0, w / 256.0f, h / 512.0f});
    for (int i = 0; i < 7; ++i) {
        const float y = h * (0.05f + 0.055f * float(i));
        r.fillRect(Rect{0, y, w, h * 0.018f}, Colour(0.42f, 0.28f, 0.15f, 0.35f));
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a UI prefab or scene offscreen into PNG files"};
    std::string what, out, scenePath;
    std::vector<std::string> show, hide, sizes, sets;
    std::string safeText;
    bool plain = false, list = false;
    app.add_option("what", what, "prefab name under assets/prefabs (ui/gameplay_ui); ignored with --scene");
    app.add_option("out", out, "PNG file to write");
    app.add_option("show", show, "object paths to make active");
    app.add_option("--scene", scenePath, "draw a scene file instead (scenes/mainmenu.json)");
    app.add_option("--hide", hide, "object paths to make inactive");
    app.add_option("--set", sets, "Path:Component.field=value to write before drawing");
    app.add_option("--size", sizes, "screen size WxH (repeatable)");
    app.add_option("--safe", safeText, "safe area x,y,w,h in pixels (y from the bottom), with one --size");
    app.add_flag("--list", list, "print the object tree (paths to show or hide) and stop");
    app.add_flag("--plain", plain, "flat grey behind the UI instead of a farm");
    CLI11_PARSE(app, argc, argv);
    if (!scenePath.empty() && out.empty()) out = what;  // with --scene the first word is the output
    if (out.empty() || (scenePath.empty() && what.empty())) {
        std::fprintf(stderr, "%s", app.help().c_str());
        return 2;
    }

    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("EGL_PLATFORM", "surfaceless", 0);

    std::vector<Shot> shots;
    if (sizes.empty()) {
        shots.push_back({{1280, 720}, std::nullopt, withSuffix(out, {1280, 720})});
        // A tall phone held sideways: notch on the left, home bar along the bottom.
        shots.push_back({{2340, 1080}, glm::vec4(132, 42, 2340 - 132 - 60, 1080 - 42), withSuffix(out, {2340, 1080})});
    } else {
        for (const std::string& s : sizes) {
            auto size = parseSize(s);
            if (!size) {
                std::fprintf(stderr, "bad --size %s (want WxH)\n", s.c_str());
                return 2;
            }
            shots.push_back({*size, std::nullopt, sizes.size() == 1 ? out : withSuffix(out, *size)});
        }
        if (!safeText.empty()) {
            auto safe = parseSafe(safeText);
            if (!safe) {
                std::fprintf(stderr, "bad --safe %s (want x,y,w,h)\n", safeText.c_str());
                return 2;
            }
            for (Shot& s : shots) s.safe = safe;
        }
    }

    ui::registerUiTypes();
    registerRenderTypes();

    for (const Shot& shot : shots) {
        WindowConfig config;
        config.size = shot.size;
        config.vsync = false;
        config.resizable = false;
        // The game's own rendering path: window, GL renderer, render system,
        // with the UI drawn as its overlay and pictures from the texture library.
        Engine engine;
        std::unique_ptr<RenderSetup> rendering;
        try {
            rendering = installRendering(engine, config, RenderBackend::GL);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "no GL here: %s\n", e.what());
            return 1;
        }
        const glm::ivec2 frame = rendering->renderer->frameSize();
        Platform::setScreen(frame, shot.safe);
        ui::UiSystem& ui = ui::UiSystem::install(engine);
        ui.connectTo(*rendering->system);
        if (!plain) {
            RenderSystem* rs = rendering->system.get();
            rs->addOverlay([rs, frame](Renderer& r) { drawBackdrop(r, frame, rs->texture("grass")); }, -100);
        } else {
            rendering->system->setBackground(Colour(0.35f, 0.35f, 0.35f, 1.0f));
        }
        SceneLoader loader(engine, Platform::assetFolder().string());

        Object* root = nullptr;
        if (!scenePath.empty()) {
            auto scene = engine.makeScene("preview", 0);
            if (auto err = loader.loadScene(scenePath, *scene)) {
                std::fprintf(stderr, "%s\n", err->c_str());
                return 1;
            }
            engine.switchScene(std::move(scene));
        } else {
            // The objects the UI's buttons call into, as the gameplay scene has them.
            Object& game = engine.createObject("Game");
            engine.createObject("Instructions", &game);
            engine.createObject("Sound");
            engine.createObject("Title");
            root = loader.instantiate(what);
            if (!root) {
                std::fprintf(stderr, "cannot build prefab %s\n", what.c_str());
                return 1;
            }
        }
        auto find = [&](const std::string& path) -> Object* {
            return root ? (path == "." ? root : root->findChild(path)) : engine.find(path);
        };
        if (list) {
            std::function<void(Object&, const std::string&)> print = [&](Object& o, const std::string& path) {
                std::printf("%s%s\n", path.c_str(), o.activeSelf() ? "" : "  (hidden)");
                for (size_t i = 0; i < o.childCount(); ++i) {
                    Object& c = *o.child(i);
                    print(c, path.empty() || path == "." ? c.name() : path + "/" + c.name());
                }
            };
            if (root) print(*root, ".");
            else
                for (Object* r : engine.roots()) print(*r, "/" + r->name());
            return 0;
        }
        for (const std::string& p : show) {
            Object* o = find(p);
            if (!o) {
                std::fprintf(stderr, "no object %s\n", p.c_str());
                return 1;
            }
            o->setActive(true);
        }
        for (const std::string& p : hide) {
            if (Object* o = find(p)) o->setActive(false);
            else {
                std::fprintf(stderr, "no object %s\n", p.c_str());
                return 1;
            }
        }
        for (const std::string& assignment : sets) {
            if (auto err = setField(assignment, find)) {
                std::fprintf(stderr, "--set %s: %s\n", assignment.c_str(), err->c_str());
                return 1;
            }
        }
        engine.runFrames(2);  // wake everything and let it settle
        engine.frame(1.0 / 60.0);
        const Image picture = rendering->screenshot();
        if (!picture.writePng(shot.file)) {
            std::fprintf(stderr, "cannot write %s\n", shot.file.c_str());
            return 1;
        }
        std::printf("%s (%dx%d)\n", shot.file.c_str(), frame.x, frame.y);
    }
    return 0;
}
