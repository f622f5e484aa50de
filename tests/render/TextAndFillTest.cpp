// Text measuring and layout with the game's font, UTF-8 decoding, the glyph
// atlas, and the geometry of partly filled images.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/ImageFill.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "tests/platform/ParamName.h"

using namespace furrow;

namespace {

// The font is built on the first call and shared by every later caller, so the file is loaded once
// and anything already baked stays in its atlas. A test that watches the atlas change needs a Font
// of its own.
Font& gameFont() {
  static Font font(FURROW_FONT_FILE);
  return font;
}

// Corners come in threes with no index list. The sum is signed, so a triangle wound clockwise
// subtracts, and a fill with the wrong winding fails the area check just as one of the wrong size
// does. For (0,0), (1,0), (0,1) the edges are u = (1,0) and v = (0,1), which adds 0.5.
float area(const std::vector<glm::vec2>& tris) {
  float a = 0.0f;
  // Written as i + 2 < size() because size() - 2 would wrap to a huge number on an empty list.
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 u = tris[i + 1] - tris[i], v = tris[i + 2] - tris[i];
    a += 0.5f * (u.x * v.y - u.y * v.x);  // positive for counter-clockwise
  }
  return a;
}

// A point counts as covered when it lies to the left of, or on, all three edges of one triangle.
// This holds only for counter-clockwise triangles, the same winding that area() counts as
// positive.
bool covers(const std::vector<glm::vec2>& tris, glm::vec2 p) {
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    // Cross product of the edge a to b with the vector a to p: positive to the left, zero on the
    // line. With a = (0,0), b = (1,0) and p = (0.5,0.5) it gives 0.5.
    const auto side = [&](glm::vec2 a, glm::vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    if (side(tris[i], tris[i + 1]) >= 0 && side(tris[i + 1], tris[i + 2]) >= 0 && side(tris[i + 2], tris[i]) >= 0)
      return true;
  }
  return false;
}

}  // namespace

TEST(Font, MeasuresScaleWithSizeAndLinesStack) {
  Font& f = gameFont();
  const glm::vec2 small = f.measure("Harvest", 20), big = f.measure("Harvest", 40);
  // Without a lower bound, a font that measured everything as zero would still pass the doubling
  // check below.
  EXPECT_GT(small.x, 40.0f);
  EXPECT_NEAR(big.x, small.x * 2.0f, 0.01f);
  EXPECT_NEAR(f.measure("a\nb\nc", 20).y, 3.0f * f.lineHeight(20), 1e-3f);
  EXPECT_GT(f.ascent(20), f.descent(20));
  EXPECT_TRUE(f.hasGlyph(U'é'));
}

TEST(Font, GlyphsAreBakedOnceIntoTheAtlas) {
  // A fresh font, since the shared one may already hold 'W' and its version would then not rise.
  Font f(FURROW_FONT_FILE);
  const std::uint64_t v0 = f.atlas().version();
  const BakedGlyph& a = f.glyph(U'W');
  EXPECT_GT(a.region.width, 0);
  const std::uint64_t v1 = f.atlas().version();
  EXPECT_GT(v1, v0);
  f.glyph(U'W');
  EXPECT_EQ(f.atlas().version(), v1) << "second use bakes nothing";
  EXPECT_EQ(f.glyph(U' ').region.width, 0) << "no ink, no atlas space";
}

TEST(Font, MissingFontFileIsAClearError) {
  EXPECT_THROW(Font("/no/such/font.ttf"), std::runtime_error);
}

TEST(TextLayout, WrapsAtSpacesToFitTheBox) {
  TextStyle style;
  style.size = 20;
  style.wrap = true;
  const Rect box{0, 0, 120, 200};
  const TextLayout layout(gameFont(), "plough the north field before rain", box, style);
  ASSERT_GT(layout.lines().size(), 2u);
  for (const TextLayout::Line& l : layout.lines()) EXPECT_LE(l.width, box.width + 0.5f);
  style.wrap = false;
  EXPECT_EQ(TextLayout(gameFont(), "plough the north field before rain", box, style).lines().size(), 1u);
}

struct AlignCase {
  HAlign h;
  VAlign v;
};

// GoogleTest finds this overload by the argument's namespace, so it must stay beside AlignCase.
// The tables are indexed by the enumerators' numbers and must keep the enums' order.
void PrintTo(const AlignCase& c, std::ostream* os) {
  static const char* const kH[] = {"Left", "Centre", "Right"};
  static const char* const kV[] = {"Top", "Middle", "Bottom"};
  *os << kH[static_cast<int>(c.h)] << " " << kV[static_cast<int>(c.v)];
}

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, BoundsSitWhereAligned) {
  TextStyle style;
  style.size = 24;
  style.hAlign = GetParam().h;
  style.vAlign = GetParam().v;
  // The box starts away from the origin, so a layout that ignores the box's position fails. The
  // aligned x is 100, 250 or 400.
  const Rect box{100, 50, 300, 100};
  const Rect b = TextLayout(gameFont(), "Coins 120", box, style).bounds();
  switch (style.hAlign) {
    case HAlign::Left: EXPECT_NEAR(b.left(), box.left(), 1.0f); break;
    case HAlign::Centre: EXPECT_NEAR(b.centre().x, box.centre().x, 1.0f); break;
    case HAlign::Right: EXPECT_NEAR(b.right(), box.right(), 1.0f); break;
  }
  switch (style.vAlign) {
    case VAlign::Top: EXPECT_NEAR(b.top(), box.top(), 1.0f); break;
    case VAlign::Middle: EXPECT_NEAR(b.centre().y, box.centre().y, 1.0f); break;
    case VAlign::Bottom: EXPECT_NEAR(b.bottom(), box.bottom(), 1.0f); break;
  }
}

// The first three cases step both axes together; the fourth pairs Centre with Top, which shows up
// an axis that follows the other.
INSTANTIATE_TEST_SUITE_P(All, TextAlignment,
                         ::testing::Values(AlignCase{HAlign::Left, VAlign::Top}, AlignCase{HAlign::Centre, VAlign::Middle},
                                           AlignCase{HAlign::Right, VAlign::Bottom},
                                           AlignCase{HAlign::Centre, VAlign::Top}),
                         furrow::test::PrintedName());

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("Blé €"), (std::u32string{U'B', U'l', U'é', U' ', U'€'}));
  // The literal is split because a hex escape runs on as long as hex digits follow, and 'b' is
  // one. The byte 0xff never occurs in UTF-8, and decoding resumes right after it.
  EXPECT_EQ(decodeUtf8("a\xff" "b"), (std::u32string{U'a', kReplacementCharacter, U'b'}));
  // The first two of the three bytes of '€': a sequence cut short gives one replacement, not one
  // per byte.
  EXPECT_EQ(decodeUtf8("\xe2\x82"), (std::u32string{kReplacementCharacter}));
}

struct FillCase {
  ImageFill fill;
  float area;
  glm::vec2 inside, outside;
};

void PrintTo(const FillCase& c, std::ostream* os) {
  static const char* const kMethod[] = {"Horizontal", "Vertical", "Radial360"};
  static const char* const kOrigin[] = {"Left", "Right", "Bottom", "Top"};
  *os << kMethod[static_cast<int>(c.fill.method)] << " from " << kOrigin[static_cast<int>(c.fill.origin)] << " "
      << c.fill.amount;
  if (c.fill.method == FillMethod::Radial360) *os << (c.fill.clockwise ? " clockwise" : " anticlockwise");
}

class Fills : public ::testing::TestWithParam<FillCase> {};

// The area alone would accept a fill of the right size on the wrong side, so one point inside and
// one outside pin down where it lies.
TEST_P(Fills, CoverTheirShareOfTheSquare) {
  const FillCase& c = GetParam();
  const std::vector<glm::vec2> tris = fillTriangles(c.fill);
  EXPECT_NEAR(area(tris), c.area, 1e-4f);
  EXPECT_TRUE(covers(tris, c.inside));
  EXPECT_FALSE(covers(tris, c.outside));
}

// Points are in a unit square with y up. A clockwise quarter from the top covers the upper right,
// the anticlockwise one the upper left. Clockwise from the bottom, 0.625 is the left half plus the
// eighth from the top middle to the top right corner: 0.5 + 0.125. The full fill leaves nothing
// uncovered in the square, so its outside point lies beyond it.
INSTANTIATE_TEST_SUITE_P(
    All, Fills,
    ::testing::Values(
        FillCase{{FillMethod::Horizontal, FillOrigin::Left, 0.3f}, 0.3f, {0.1f, 0.5f}, {0.5f, 0.5f}},
        FillCase{{FillMethod::Horizontal, FillOrigin::Right, 0.3f}, 0.3f, {0.9f, 0.5f}, {0.5f, 0.5f}},
        FillCase{{FillMethod::Vertical, FillOrigin::Bottom, 0.5f}, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        FillCase{{FillMethod::Radial360, FillOrigin::Top, 0.25f, true}, 0.25f, {0.7f, 0.8f}, {0.3f, 0.8f}},
        FillCase{{FillMethod::Radial360, FillOrigin::Top, 0.25f, false}, 0.25f, {0.3f, 0.8f}, {0.7f, 0.8f}},
        // Radial shares match areas at each eighth of a turn from an edge's middle.
        FillCase{{FillMethod::Radial360, FillOrigin::Bottom, 0.625f, true}, 0.625f, {0.2f, 0.5f}, {0.9f, 0.4f}},
        FillCase{{FillMethod::Radial360, FillOrigin::Left, 1.0f, true}, 1.0f, {0.95f, 0.05f}, {1.5f, 0.5f}}),
    furrow::test::PrintedName());

// Amounts are held to 0..1: zero and below give no triangles at all, and 3.0 gives the whole
// square with area 1.
TEST(Fills, EmptyAndOverfullAmounts) {
  EXPECT_TRUE(fillTriangles({FillMethod::Radial360, FillOrigin::Top, 0.0f}).empty());
  EXPECT_TRUE(fillTriangles({FillMethod::Horizontal, FillOrigin::Left, -1.0f}).empty());
  EXPECT_NEAR(area(fillTriangles({FillMethod::Vertical, FillOrigin::Top, 3.0f})), 1.0f, 1e-5f);
  // Between the eighths the swept share of the angle and of the area differ a little.
  EXPECT_NEAR(area(fillTriangles({FillMethod::Radial360, FillOrigin::Bottom, 0.6f})), 0.6f, 0.02f);
}
