#pragma once
// Readable names for parameterised tests: the case as its PrintTo describes
// it ("speed 0.01, real-time wait"), made into a test name
// (speed_0_01_real_time_wait), so ctest and gtest list what each case is.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace furrow::test {

// Letters and digits kept; every run of anything else becomes one '_'.
inline std::string paramName(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out.empty() ? "case" : out;
}

// A name generator for INSTANTIATE_TEST_SUITE_P built on the case's PrintTo.
struct PrintedName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        return paramName(::testing::PrintToString(info.param));
    }
};

}  // namespace furrow::test
