// Draws the game's composed models to a PNG without a screen, to look at them
// while authoring: one model large, or many as a labelled contact sheet.
//
//   SDL_VIDEODRIVER=offscreen model_preview tractor_0 -o tractor.png
//   SDL_VIDEODRIVER=offscreen model_preview --all -o sheet.png --columns 6
//   SDL_VIDEODRIVER=offscreen model_preview 'tractor_*' --yaw 200
//
// Each cell shows its model from a three-quarter view (front right, above) in
// the game's sun and sky, on a patch of grass with a soft shadow.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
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
  app.add_option("models", patterns, "model names or patterns with '*'");
  app.add_flag("--all", all, "every model");
  app.add_option("-a,--assets", assets, "asset folder holding models/");
  app.add_option("-o,--out", out, "PNG to write");
  app.add_option("-c,--columns", columns, "cells per row (default: about square)");
  app.add_option("--cell", cell, "cell size in pixels");
  app.add_option("--yaw", yaw, "view direction round the model, degrees");
  app.add_option("--pitch", pitch, "view height, degrees");
  CLI11_PARSE(app, argc, argv);

  const ModelFilesResult loaded = registerModelFiles(assets);  // problems go to the log, on stderr
  std::vector<std::string> names;
  for (const std::string& n : loaded.registered) {
    bool want = all || patterns.empty();
    for (const std::string& p : patterns) want = want || matches(p, n);
    if (want) names.push_back(n);
  }
  if (names.empty()) {
    std::fprintf(stderr, "no models to draw\n");
    return 1;
  }

  const int count = int(names.size());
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

    renderer.beginFrame(colourFromHex(0xdfeaf2));
    std::vector<Rect> cells;
    for (int i = 0; i < count; ++i) {
      const int col = i % columns, row = i / columns;
      const Rect vp{float(col * cellW), float(frame.y - (row + 1) * cellH), float(cellW), float(cellH)};
      cells.push_back(vp);
      const auto mesh = ModelLibrary::global().get(names[i]);
      Bounds b = mesh->bounds();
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
      DirectionalLight sun;
      renderer.setLight(sun);
      renderer.setFog(std::nullopt);
      renderer.setSky(Sky{});
      const MeshId id = renderer.createMesh(*mesh);
      const float groundRadius = std::max(size.x, size.z) * 0.8f + 0.3f;
      renderer.drawMesh(ground,
                        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(target.x, -0.011f, target.z)),
                                   glm::vec3(groundRadius, 1.0f, groundRadius)),
                        grass);
      renderer.drawBlobShadow(BlobShadow{{target.x, 0.0f, target.z}, {size.x * 1.1f, size.z * 1.1f}, 0.0f, 0.4f});
      renderer.drawMesh(id, glm::translate(glm::mat4(1.0f), glm::vec3(0, lift, 0)), Material{});
      std::printf("%-22s %6zu tris  size %.2f x %.2f x %.2f  min y %.2f\n", names[i].c_str(),
                  mesh->triangleCount(), size.x, size.y, size.z, b.min.y - lift);
    }
    renderer.beginUi(std::nullopt);
    TextStyle label;
    label.size = count == 1 ? 28.0f : 18.0f;
    label.colour = colourFromHex(0x2b2b2b);
    label.hAlign = HAlign::Left;
    label.vAlign = VAlign::Top;
    for (int i = 0; i < count; ++i) {
      const Rect& vp = cells[i];
      renderer.drawText(names[i], Rect{vp.x + 8, vp.y, vp.width - 16, vp.height - 6}, label);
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
