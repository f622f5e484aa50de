/*
 * Paints the tractor icon from signed distances instead of loading a file. Circles and rounded
 * boxes are joined into one distance for the body and another for its openings, and each pixel
 * turns those distances into coverage, then into colour and alpha. The painter is registered under
 * the picture's name, so users of the texture library ask for it by that name.
 */
#include "game/play/TaskPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/render/Colour.h"
#include "engine/render/Image.h"
#include "engine/render/TextureLibrary.h"

namespace furrow::game {

namespace {
// Signed distances (negative inside) in the picture's 0..1 space, v up.
float circle(glm::vec2 p, glm::vec2 centre, float radius) { return glm::distance(p, centre) - radius; }

// The half size is shrunk by the corner radius and the radius is taken off again at the end, so
// the straight sides stay on low and high. For the bonnet, half is (0.22, 0.07); at (0.92, 0.41) q
// is (0.04, -0.07), giving 0.04 + 0 - 0.04 = 0, right on the edge.
float box(glm::vec2 p, glm::vec2 low, glm::vec2 high, float corner) {
    const glm::vec2 centre = (low + high) * 0.5f, half = (high - low) * 0.5f - corner;
    const glm::vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - corner;
}

// The tractor's solid parts, and the openings in them (window, hubs).
float body(glm::vec2 p) {
    // The smallest distance wins, which merges overlapping shapes into one outline with no seams
    // between them.
    float d = circle(p, {0.33f, 0.34f}, 0.22f);                         // rear wheel
    d = std::min(d, circle(p, {0.79f, 0.23f}, 0.13f));                   // front wheel
    d = std::min(d, box(p, {0.40f, 0.30f}, {0.92f, 0.52f}, 0.04f));      // bonnet
    d = std::min(d, box(p, {0.14f, 0.44f}, {0.50f, 0.88f}, 0.04f));      // cab
    return std::min(d, box(p, {0.72f, 0.50f}, {0.77f, 0.72f}, 0.01f));   // exhaust
}
// The hubs share their centres with the wheels in body(), and the window lies inside the cab; move
// the two together.
float openings(glm::vec2 p) {
    float d = box(p, {0.21f, 0.60f}, {0.43f, 0.81f}, 0.02f);
    d = std::min(d, circle(p, {0.33f, 0.34f}, 0.07f));
    return std::min(d, circle(p, {0.79f, 0.23f}, 0.045f));
}
}  // namespace

Image tractorPicture(int size) {
    const Colour dark = colourFromHex(0x5b3a1e), cream = colourFromHex(0xfff6dc);
    const float rim = 0.035f, pixel = 1.0f / static_cast<float>(size);
    Image img(size, size);
    for (int row = 0; row < size; ++row)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel's centre and flips the rows, as row 0 is the top while v runs up:
            // at size 128, row 0 samples v = 0.996.
            const glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel, 1.0f - (static_cast<float>(row) + 0.5f) * pixel);
            const float d = body(p), hole = openings(p);
            // Inside the body dark (cream in the openings), a cream rim round it, clear beyond.
            const float solid = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            // Coverage falls from 1 to 0 across one pixel and is 0.5 on the edge, which smooths
            // it. Taking rim off first moves the edge outwards by 0.035, about 4.5 pixels at size
            // 128.
            const float outline = std::clamp(0.5f - (d - rim) / pixel, 0.0f, 1.0f);
            const float open = std::clamp(0.5f - hole / pixel, 0.0f, 1.0f);
            // Pixels outside the body stay cream even where alpha is 0, so linear filtering draws
            // no dark fringe round the rim.
            Colour c = cream + (dark - cream) * (solid * (1.0f - open));
            c.a = outline;
            img.set(x, row, c);
        }
    return img;
}

void addTaskPictures() {
    const TextureOptions ui{TextureWrap::Clamp, TextureFilter::Linear, false};
    TextureLibrary::global().add(std::string(kTractorPicture), [] { return tractorPicture(128); }, ui);
}

}  // namespace furrow::game
