// The shipped resources with the pictures the build generated: every layout loads without a missing
// picture or frame, every name of the code's table resolves at its size, and every picture name the
// code spells out has a stand-in.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PictureList.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "support/WidgetFixtures.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Any custom class of a layout, made as a plain node of its element's kind: the check is about
// pictures, not about the screens' own code.
class KindLoader : public engine::NodeLoader {
public:
    explicit KindLoader(std::string kind) : m_kind(std::move(kind)) {}
    engine::Node* createNode() override { return engine::LayoutReader::createNodeOfKind(m_kind); }

private:
    std::string m_kind;
};

struct ShippedLayout {
    std::string name;                           // relative to the resources
    std::map<std::string, std::string> classes;  // class -> element kind
};

std::vector<ShippedLayout> shippedLayouts() {
    std::vector<ShippedLayout> out;
    const fs::path root = GAME_RESOURCES_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string text = readText(entry.path());
        tinyxml2::XMLDocument doc;
        if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
            // Only a file that claims to be a layout matters; the reader will say what is wrong.
            if (text.substr(0, 256).find("<layout") != std::string::npos)
                out.push_back({fs::relative(entry.path(), root).string(), {}});
            continue;
        }
        if (!doc.RootElement() || std::string(doc.RootElement()->Name()) != "layout") continue;
        ShippedLayout l{fs::relative(entry.path(), root).string(), {}};
        auto walk = [&](auto&& self, const tinyxml2::XMLElement* e) -> void {
            if (const char* c = e->Attribute("class")) l.classes[c] = e->Name();
            for (auto* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) self(self, child);
        };
        walk(walk, doc.RootElement());
        out.push_back(std::move(l));
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return out;
}

std::vector<std::string> missingLines() {
    std::vector<std::string> out;
    for (const std::string& line : engine::LogRecorder::logLines())
        if (line.find("not found") != std::string::npos) out.push_back(line);
    return out;
}

// The engine over the repository's resources, then the generated pictures, as the host searches them.
class ShippedResources : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(GAME_PICTURES_DIR)) << "the build generates " << GAME_PICTURES_DIR;
        engine::FileUtils::getInstance()->addSearchPath(GAME_RESOURCES_DIR);
        engine::FileUtils::getInstance()->addSearchPath(GAME_PICTURES_DIR);
    }
    void TearDown() override { engine::FileUtils::getInstance()->clearSearchPaths(); }

    support::WidgetEnv env;
};

}  // namespace

TEST_F(ShippedResources, EveryLayoutLoadsWithoutAMissingPictureOrFrame) {
    const std::vector<ShippedLayout> layouts = shippedLayouts();
    ASSERT_FALSE(layouts.empty());
    // Sub-files may use another file's classes: every class is known before the first read.
    for (const ShippedLayout& l : layouts)
        for (const auto& [cls, kind] : l.classes)
            engine::LoaderLibrary::shared()->registerLoader(cls, std::make_shared<KindLoader>(kind));
    for (const ShippedLayout& l : layouts) {
        engine::LogRecorder::clear();
        EXPECT_NE(engine::LayoutReader::read(l.name), nullptr) << l.name << " does not load";
        for (const std::string& line : missingLines()) ADD_FAILURE() << l.name << ": " << line;
    }
}

TEST_F(ShippedResources, EveryNameOfTheCodeTableResolvesAtItsSize) {
    picturegen::PictureList table;
    ASSERT_TRUE(table.addTableFile(PICTURE_TABLE_PATH)) << table.errors().front();
    ASSERT_FALSE(table.pictures().empty());
    for (const auto& [name, entry] : table.pictures()) {
        engine::Texture* t = engine::TextureCache::getInstance()->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->pixelsWide(), entry.size.width) << name;
        EXPECT_EQ(t->pixelsHigh(), entry.size.height) << name;
    }
    for (const auto& [sheet, entry] : table.sheets()) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        for (const auto& [name, frame] : entry.frames) {
            engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
            ASSERT_NE(f, nullptr) << sheet << ": " << name;
            EXPECT_EQ(f->getOriginalSize().width, frame.size.width) << name;
            EXPECT_EQ(f->getOriginalSize().height, frame.size.height) << name;
        }
    }
    EXPECT_TRUE(missingLines().empty()) << missingLines().front();
}

TEST_F(ShippedResources, EveryPictureTheCodeSpellsOutHasAStandIn) {
    picturegen::PictureList known;
    ASSERT_TRUE(known.addTableFile(PICTURE_TABLE_PATH));
    known.addLayoutsIn(GAME_RESOURCES_DIR);
    std::set<std::string> names;
    for (const auto& [name, e] : known.pictures()) names.insert(name);
    for (const auto& [sheet, s] : known.sheets())
        for (const auto& [name, e] : s.frames) names.insert(name);

    // Whole names only: "_ip5.png" or ".png" are endings the code puts on names from the tables, and
    // a "%d" pattern is a family of names the tables fill in.
    const std::regex literal(R"re("([^"\\\n]*\.png)")re");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CLASSES_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = readText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
            const std::string name = (*it)[1];
            if (name.empty() || name[0] == '_' || name[0] == '.' || name.find('%') != std::string::npos) continue;
            ++seen;
            EXPECT_TRUE(names.count(name)) << entry.path().filename().string() << " names " << name
                                           << ", which tools/picture-gen/code-pictures.txt does not list";
        }
    }
    EXPECT_GT(seen, 0);
}
