// Fuzzes the model files: each input is read as one model file, checked with
// the shipped models it may use (nesting, cycles, the size caps) and, when
// it is accepted, built into a mesh.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/ModelFiles.h"

namespace fs = std::filesystem;
using namespace furrow;

namespace {
std::vector<ModelDesc> shipped;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setEcho(false);
    std::vector<ModelFileError> errors;
    for (const auto& entry : fs::directory_iterator(fs::path(FURROW_SOURCE_ASSETS) / "models")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (auto desc = parseModelDesc(entry.path().stem().string(), text.str(), entry.path().string(), errors))
            shipped.push_back(std::move(*desc));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<ModelFileError> errors;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto desc = parseModelDesc("fuzz_input", text, "models/fuzz_input.json", errors);
    if (!desc) return 0;
    ModelSet set;
    for (const ModelDesc& d : shipped) set.add(d);
    set.add(std::move(*desc));
    set.resolve();
    if (set.contains("fuzz_input")) (void)set.build("fuzz_input");
    return 0;
}
