/*
 * Proves that the engine library links and reports version 0.1.
 */
#include <gtest/gtest.h>
namespace furrow { const char* engineVersion(); }
TEST(Smoke, EngineLinks) { EXPECT_STREQ(furrow::engineVersion(), "0.1"); }
