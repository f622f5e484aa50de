// Draws the game's composed models to a PNG without a screen, to look at them
// while authoring: one model large, or many as a labelled contact sheet.
//
//   SDL_VIDEODRIVER=offscreen model_preview tractor_0 -o tractor.png
//   SDL_VIDEODRIVER=offscreen model_preview --all -o sheet.png --columns 6
//   SDL_VIDEODRIVER=offscreen model_preview 'tractor_*' --yaw 200
//   SDL_VIDEODRIVER=offscreen model_preview --rig tractor_1+tool_2_log_trailer+cargo_logs
//
// Each cell shows its model from a three-quarter view (front right, above) in
// the game's sun and sky, on a patch of grass with a soft shadow. A rig puts
// a tractor together the way the game does, from the anchors in the files:
// the body, its wheels on their mounts, the seated farmer at the driver's
// place behind see-through glass, and optionally a tool on the rear hitch
// with its cargo on the tool's load point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GLRenderer.h"
#include "engine/render/ModelFiles.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/Primitives.h"
#include "engine/render/Window.h"

using namespace furrow;

namespace {

// Shell-style match with '*' only, enough for "tractor_*".
bool matches(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The engine's camera space: looks along +Z of its own frame with +X on the
// right, turned into GL's eye space (which looks down -Z).
glm::mat4 viewFrom(glm::vec3 eye, glm::vec3 target) {
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
}

struct Draw {
  std::string model;
  glm::mat4 world{1.0f};
  Material material;
};

struct Cell {
  std::string label;
  std::vector<Draw> draws;
};

glm::mat4 at(glm::vec3 p, float yawDegrees = 0.0f) {
  return glm::rotate(glm::translate(glm::mat4(1.0f), p), glm::radians(yawDegrees), glm::vec3(0, 1, 0));
}

glm::vec3 anchorOr(const std::string& model, const char* anchor, glm::vec3 fallback = glm::vec3(0.0f)) {
  if (auto a = modelAnchor(model, anchor)) return *a;
  std::fprintf(stderr, "%s has no anchor \"%s\"\n", model.c_str(), anchor);
  return fallback;
}

// "tractor_1+tool_2_log_trailer+cargo_logs": a tractor put together from its
// anchors, with a tool and its cargo if named.
Cell rig(const std::string& spec) {
  std::vector<std::string> names;
  for (std::size_t start = 0;;) {
    const std::size_t plus = spec.find('+', start);
    names.push_back(spec.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  Cell cell{spec, {}};
  const std::string& tractor = names[0];
  const std::string body = tractor + "_body";
  const std::string n = tractor.substr(tractor.rfind('_') + 1);
  cell.draws.push_back({body, glm::mat4(1.0f), {}});
  for (const char* axle : {"front", "rear"}) {
    const std::string wheel = std::string("wheel_") + axle + "_" + n;
    cell.draws.push_back({wheel, at(anchorOr(body, (std::string(axle) + "_left").c_str()), 180.0f), {}});
    cell.draws.push_back({wheel, at(anchorOr(body, (std::string(axle) + "_right").c_str())), {}});
  }
  cell.draws.push_back({"farmer_seated", at(anchorOr(body, "driver")), {}});
  if (ModelLibrary::global().contains(tractor + "_glass")) {
    Material glass;
    glass.colour = Colour(0.75f, 0.9f, 1.0f, 0.35f);
    glass.alphaBlend = true;
    cell.draws.push_back({tractor + "_glass", glm::mat4(1.0f), glass});
  }
  if (names.size() > 1) {
    const std::string& tool = names[1];
    const glm::vec3 offset = anchorOr(body, "hitch_rear") - anchorOr(tool, "hitch");
    cell.draws.push_back({tool, at(offset), {}});
    if (names.size() > 2) cell.draws.push_back({names[2], at(offset + anchorOr(tool, "load")), {}});
  }
  return cell;
}

// The box round `mesh` placed by `world`.
Bounds placedBounds(const MeshData& mesh, const glm::mat4& world) {
  const Bounds b = mesh.bounds();
  Bounds out{glm::vec3(1e9f), glm::vec3(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
    const glm::vec3 p = glm::vec3(world * glm::vec4(corner, 1.0f));
    out.min = glm::min(out.min, p);
    out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws Furrow's composed models to a PNG"};
  std::vector<std::string> patterns;
  std::string assets = FURROW_ASSET_DIR;
  std::string out = "model_preview.png";
  int columns = 0;
  int cell = 0;
  bool all = false;
  float yaw = 35.0f;     // degrees round from straight ahead of the model, towards its right
  float pitch = 24.0f;   // degrees above the horizon
  std::vector<std::string> rigs;
  app.add_option("models", patterns, "model names or patterns with '*'");
  app.add_option("--rig", rigs, "tractor_N[+tool[+cargo]] put together from anchors (repeatable)");
  app.add_flag("--all", all, "every model");
  app.add_option("-a,--assets", assets, "asset folder holding models/");
  app.add_option("-o,--out", out, "PNG to write");
  app.add_option("-c,--columns", columns, "cells per row (default: about square)");
  app.add_option("--cell", cell, "cell size in pixels");
  app.add_option("--yaw", yaw, "view direction round the model, degrees");
  app.add_option("--pitch", pitch, "view height, degrees");
  CLI11_PARSE(app, argc, argv);

  const ModelFilesResult loaded = registerModelFiles(assets);  // problems go to the log, on stderr
  std::vector<Cell> cellsToDraw;
  for (const std::string& n : loaded.registered) {
    bool want = all || (patterns.empty() && rigs.empty());
    for (const std::string& p : patterns) want = want || matches(p, n);
    if (want) cellsToDraw.push_back(Cell{n, {Draw{n, glm::mat4(1.0f), {}}}});
  }
  for (const std::string& r : rigs) cellsToDraw.push_back(rig(r));
  for (const Cell& c : cellsToDraw)
    for (const Draw& d : c.draws)
      if (!ModelLibrary::global().contains(d.model)) {
        std::fprintf(stderr, "no model \"%s\"\n", d.model.c_str());
        return 1;
      }
  if (cellsToDraw.empty()) {
    std::fprintf(stderr, "no models to draw\n");
    return 1;
  }

  const int count = int(cellsToDraw.size());
  if (columns <= 0) columns = std::max(1, int(std::ceil(std::sqrt(double(count) * 1.5))));
  columns = std::min(columns, count);
  const int rows = (count + columns - 1) / columns;
  if (cell <= 0) cell = count == 1 ? 900 : std::clamp(2400 / columns, 200, 420);
  const int cellW = count == 1 ? cell * 4 / 3 : cell, cellH = cell;

  try {
    WindowConfig config;
    config.title = "model preview";
    config.size = {cellW * columns, cellH * rows};
    config.vsync = false;
    config.resizable = false;
    config.msaaSamples = 4;
    Window window(config);
    GLRenderer renderer(window);
    const glm::ivec2 frame = renderer.frameSize();

    const MeshId ground = renderer.createMesh(primitives::cylinder(1.0f, 0.02f, 48));
    Material grass;
    grass.colour = colourFromHex(0x8fc46a);

    std::map<std::string, MeshId> meshes;
    renderer.beginFrame(colourFromHex(0xdfeaf2));
    std::vector<Rect> cells;
    for (int i = 0; i < count; ++i) {
      const int col = i % columns, row = i / columns;
      const Rect vp{float(col * cellW), float(frame.y - (row + 1) * cellH), float(cellW), float(cellH)};
      cells.push_back(vp);
      const Cell& c = cellsToDraw[i];
      Bounds b{glm::vec3(1e9f), glm::vec3(-1e9f)};
      std::size_t triangles = 0;
      for (const Draw& d : c.draws) {
        const auto mesh = ModelLibrary::global().get(d.model);
        const Bounds placed = placedBounds(*mesh, d.world);
        b.min = glm::min(b.min, placed.min);
        b.max = glm::max(b.max, placed.max);
        triangles += mesh->triangleCount();
      }
      // Wheels are built round their axle; stand them on the grass.
      const float lift = b.min.y < -0.02f ? -b.min.y : 0.0f;
      b.min.y += lift;
      b.max.y += lift;
      const glm::vec3 size = b.size();
      const float radius = std::max(0.25f, 0.5f * glm::length(size));
      const glm::vec3 target = b.centre();
      const float fov = 40.0f;
      const float distance = radius / std::sin(glm::radians(fov * 0.5f)) * 1.05f;
      const float y = glm::radians(yaw), p = glm::radians(pitch);
      const glm::vec3 dir(std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p));
      CameraView cam;
      cam.view = viewFrom(target + dir * distance, target);
      cam.projection = glm::perspective(glm::radians(fov), vp.width / vp.height, distance * 0.05f, distance * 4.0f);
      cam.viewport = vp;
      cam.clearColour = colourFromHex(0xdfeaf2);
      renderer.setCamera(cam);
      renderer.setLight(DirectionalLight{});
      renderer.setFog(std::nullopt);
      renderer.setSky(Sky{});
      const float groundRadius = std::max(size.x, size.z) * 0.8f + 0.3f;
      renderer.drawMesh(ground,
                        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(target.x, -0.011f, target.z)),
                                   glm::vec3(groundRadius, 1.0f, groundRadius)),
                        grass);
      renderer.drawBlobShadow(BlobShadow{{target.x, 0.0f, target.z}, {size.x * 1.1f, size.z * 1.1f}, 0.0f, 0.4f});
      const glm::mat4 lifted = glm::translate(glm::mat4(1.0f), glm::vec3(0, lift, 0));
      for (const Draw& d : c.draws) {
        auto found = meshes.find(d.model);
        if (found == meshes.end())
          found = meshes.emplace(d.model, renderer.createMesh(*ModelLibrary::global().get(d.model))).first;
        renderer.drawMesh(found->second, lifted * d.world, d.material);
      }
      std::printf("%-22s %6zu tris  size %.2f x %.2f x %.2f  min y %.2f\n", c.label.c_str(), triangles, size.x, size.y,
                  size.z, b.min.y - lift);
    }
    renderer.beginUi(std::nullopt);
    TextStyle label;
    label.size = count == 1 ? 28.0f : 18.0f;
    label.colour = colourFromHex(0x2b2b2b);
    label.hAlign = HAlign::Left;
    label.vAlign = VAlign::Top;
    for (int i = 0; i < count; ++i) {
      const Rect& vp = cells[i];
      renderer.drawText(cellsToDraw[i].label, Rect{vp.x + 8, vp.y, vp.width - 16, vp.height - 6}, label);
    }
    renderer.endFrame();
    const Image shot = renderer.captureFrame();
    if (!shot.writePng(out)) {
      std::fprintf(stderr, "cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("wrote %s (%d models, %dx%d)\n", out.c_str(), count, shot.width(), shot.height());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "model_preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
