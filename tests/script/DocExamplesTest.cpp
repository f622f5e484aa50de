// The scenario scripts shown in the docs are run, so they cannot drift from
// the game: every fenced block tagged `scenario` in README.md and docs/*.md is
// a whole script and must pass on a fresh install, headless; a block tagged
// `scenario excerpt=<file>` shows part of a script file (which runs in its own
// test), and its lines must stand in that file as shown, a `...` line
// standing for lines left out.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "tests/game/GameplayFixture.h"

using namespace furrow;
using namespace furrow::test;

namespace {

namespace fs = std::filesystem;

struct DocExample {
    std::string doc;      // relative to the repository root
    int line = 0;         // of the opening fence
    std::string excerptOf;  // the script file it is part of, relative to the root; empty: a whole script
    std::vector<std::string> lines;
};

void PrintTo(const DocExample& e, std::ostream* os) { *os << e.doc << ":" << e.line; }

fs::path repositoryRoot() { return fs::path(FURROW_ASSET_DIR).parent_path(); }

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The `scenario` blocks of one Markdown file.
void collect(const fs::path& file, std::vector<DocExample>& out) {
    const std::vector<std::string> lines = linesOf(file);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("```", 0) != 0) continue;
        std::istringstream info(lines[i].substr(3));
        std::string lang, attribute;
        info >> lang;
        size_t close = i + 1;
        while (close < lines.size() && lines[close].rfind("```", 0) != 0) ++close;
        if (lang == "scenario") {
            DocExample e;
            e.doc = fs::relative(file, repositoryRoot()).string();
            e.line = static_cast<int>(i + 1);
            while (info >> attribute)
                if (attribute.rfind("excerpt=", 0) == 0) e.excerptOf = attribute.substr(8);
            e.lines.assign(lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(close));
            out.push_back(std::move(e));
        }
        i = close;
    }
}

std::vector<DocExample> allExamples() {
    std::vector<DocExample> found;
    collect(repositoryRoot() / "README.md", found);
    std::vector<fs::path> docs;
    for (const auto& entry : fs::directory_iterator(repositoryRoot() / "docs"))
        if (entry.path().extension() == ".md") docs.push_back(entry.path());
    std::sort(docs.begin(), docs.end());
    for (const fs::path& doc : docs) collect(doc, found);
    return found;
}

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

bool isCommand(const std::string& line) { return !line.empty() && line.front() != '#'; }

// The first line of the excerpt's first run that is not in `script` where
// the excerpt shows it, or nothing when all are: each run of commands between
// `...` lines must stand together (comments and blank lines aside), one run
// after the other.
std::optional<std::string> notInFile(const DocExample& e, const std::vector<std::string>& script) {
    std::vector<std::string> file;
    for (const std::string& raw : script)
        if (isCommand(trimmed(raw))) file.push_back(trimmed(raw));
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& raw : e.lines) {
        const std::string line = trimmed(raw);
        if (line == "...") runs.emplace_back();
        else if (isCommand(line)) runs.back().push_back(line);
    }
    size_t at = 0;
    for (const std::vector<std::string>& run : runs) {
        if (run.empty()) continue;
        size_t start = at;
        while (start + run.size() <= file.size() && !std::equal(run.begin(), run.end(), file.begin() + static_cast<long>(start)))
            ++start;
        if (start + run.size() > file.size()) return run.front();
        at = start + run.size();
    }
    return std::nullopt;
}

class DocScript : public GameplayTest, public ::testing::WithParamInterface<DocExample> {};

TEST_P(DocScript, RunsOrStandsInItsScript) {
    const DocExample& e = GetParam();
    if (!e.excerptOf.empty()) {
        const std::vector<std::string> file = linesOf(repositoryRoot() / e.excerptOf);
        ASSERT_FALSE(file.empty()) << e.doc << ":" << e.line << ": no script " << e.excerptOf;
        const auto missing = notInFile(e, file);
        EXPECT_FALSE(missing) << e.doc << ":" << e.line << ": \"" << *missing << "\" is not in " << e.excerptOf
                              << " where the doc shows it";
        return;
    }
    // Blank lines in front keep the driver's line numbers those of the doc.
    std::string text(static_cast<size_t>(e.line), '\n');
    for (const std::string& line : e.lines) text += line + "\n";
    auto result = runtime->scenario().run(text, e.doc);
    EXPECT_TRUE(result.ok) << result.error << "\n" << out.str();
}

INSTANTIATE_TEST_SUITE_P(Docs, DocScript, ::testing::ValuesIn(allExamples()), [](const auto& info) {
    std::string name = info.param.doc + "_line" + std::to_string(info.param.line);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// The scripting guide keeps runnable examples (a block retagged as plain text
// would quietly stop being checked).
TEST(DocExamples, TheScriptingGuideShowsScriptsThatAreChecked) {
    std::vector<DocExample> found;
    collect(repositoryRoot() / "docs" / "scripting.md", found);
    EXPECT_FALSE(found.empty());
}

}  // namespace
