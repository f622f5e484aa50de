// The smaller mipmap levels the renderer uploads with a texture.
#include <gtest/gtest.h>

#include "engine/render/Image.h"

using namespace furrow;

namespace {

struct HalfCase {
    const char* name;
    int width, height;
    int wantWidth, wantHeight;
};

class ImageHalved : public ::testing::TestWithParam<HalfCase> {};

// Every pixel of the smaller level is the average of the ones it covers: a
// picture whose columns alternate 0 and 200 halves to a flat 100.
TEST_P(ImageHalved, AveragesTheBlockEachPixelCovers) {
    const HalfCase& c = GetParam();
    Image image(c.width, c.height);
    for (int row = 0; row < c.height; ++row)
        for (int x = 0; x < c.width; ++x) image.set(x, row, glm::u8vec4(x % 2 ? 200 : 0, 50, 255, 255));
    const Image half = image.halved();
    ASSERT_EQ(half.width(), c.wantWidth);
    ASSERT_EQ(half.height(), c.wantHeight);
    for (int row = 0; row < half.height(); ++row)
        for (int x = 0; x < half.width(); ++x) {
            const bool pair = 2 * x + 1 < c.width;
            EXPECT_EQ(half.at(x, row), glm::u8vec4(pair ? 100 : 0, 50, 255, 255)) << x << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageHalved,
                         ::testing::Values(HalfCase{"Square", 4, 4, 2, 2}, HalfCase{"Wide", 8, 2, 4, 1},
                                           HalfCase{"OneRow", 4, 1, 2, 1}, HalfCase{"OddWidth", 3, 2, 1, 1},
                                           HalfCase{"OnePixel", 1, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
