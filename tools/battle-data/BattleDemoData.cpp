/*
 * Builds the text files of a small demonstration battle in memory and writes them into a
 * directory. Two constant tables, of heroes and of motions, drive the output: for each hero, one
 * pass over the motions gives the actor plist and another gives the animation description, so both
 * cover the same motions. Shared builders add the effect, power and digit font files. Nothing is
 * read from disk and no state is kept between calls, so the same tables give the same bytes every
 * time. Texts go into the XML unescaped, so table entries must not contain characters such as & or
 * <.
 */
#include "BattleDemoData.h"

#include <fstream>
#include <sstream>

namespace battledata {
namespace {

// The resource is written both as a key and as an integer id, so it has to consist of digits. It
// also forms the file names and the prefix of the animation and frame names.
struct S_Hero {
    const char* resource;
    bool ranged;
};
// One melee fighter each side and ranged ones, as the demonstration battle pits them.
const S_Hero kHeroes[] = {{"10004", false}, {"10007", false}, {"10017", true}};

struct S_Motion {
    const char* name;         // the name the code plays
    const char* animateName;  // the description's name after "<resource>_"
    int frames;
    int damage;               // damage frame; 0: hits nothing
    // Refers to the name column, not to animateName: "hurt_critical" plays "hurt2" and then goes
    // on to "stand".
    const char* next;
};
// Both hits lie within their motion's length, 5 of 8 frames and 6 of 10. Keep the damage frame
// inside the frame count when changing either.
const S_Motion kMotions[] = {
    {"stand", "stand", 4, 0, "stand"},           {"move", "move", 4, 0, "stand"},
    {"attack_normal", "attack", 8, 5, "stand"},  {"skill_normal", "skill", 10, 6, "stand"},
    {"hurt_normal", "hurt", 3, 0, "stand"},      {"hurt_critical", "hurt2", 4, 0, "stand"},
    {"fall_down", "down", 4, 0, "stand"},        {"fall_dead", "dead", 4, 0, ""},
};

// The plist holds one dictionary under the hero's resource, with one entry per motion inside
// animate_attribute. A motion that hits nothing gets no effect keys at all.
std::string actorPlist(const S_Hero& hero) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>" << hero.resource
      << "</key>\n  <dict>\n    <key>id</key><integer>" << hero.resource
      << "</integer>\n    <key>anchor</key><string>{0.5,0.05}</string>\n    <key>animate_attribute</key>\n    <dict>\n";
    for (const S_Motion& m : kMotions) {
        x << "      <key>" << m.name << "</key>\n      <dict>\n"
          << "        <key>animate_name</key><string>" << m.animateName << "</string>\n"
          << "        <key>damage</key><integer>" << m.damage << "</integer>\n"
          << "        <key>next_animate</key><string>" << m.next << "</string>\n"
          << "        <key>anchor</key><string>{0.5,0.05}</string>\n";
        // The name is a plain character pointer, so it is wrapped in a string to compare the text
        // and not the address.
        const bool skill = std::string(m.name) == "skill_normal";
        // Tested before the damage frame, since the skill has one too (6) and would otherwise get
        // the plain hit's entry. The 6 in its "{6,2}" is fixed text that repeats the table's
        // value, so the two change together.
        if (skill) {
            // The skill zooms the scene and throws an effect on every target, which reacts twice.
            x << "        <key>start_scene_scale</key><integer>2</integer>\n"
              << "        <key>stop_scene_scale</key><integer>8</integer>\n"
              << "        <key>effect_enable</key><true/>\n"
              << "        <key>effect_attribute</key>\n        <array>\n          <dict>\n"
              << "            <key>start_frame</key><integer>4</integer>\n"
              << "            <key>stop_frame</key><integer>0</integer>\n"
              << "            <key>damage</key><string>{6,2}</string>\n"
              << "            <key>effect_name</key><string>skill_hit</string>\n"
              << "            <key>effect_file</key><string>d_skill_res</string>\n"
              << "            <key>anchor</key><string>{0.5,0.5}</string>\n"
              << "            <key>start_position</key><string>{0,0}</string>\n"
              << "            <key>stop_position</key><string>{0,0}</string>\n"
              << "            <key>sound</key><string>sound_skill.wav</string>\n"
              << "          </dict>\n        </array>\n";
        } else if (m.damage > 0) {
            // An ordinary hit starts its effect on the damage frame itself: "attack_normal" gives
            // start_frame 5 and damage "{5,1}".
            x << "        <key>effect_enable</key><true/>\n"
              << "        <key>effect_attribute</key>\n        <array>\n          <dict>\n"
              << "            <key>start_frame</key><integer>" << m.damage << "</integer>\n"
              << "            <key>stop_frame</key><integer>0</integer>\n"
              << "            <key>damage</key><string>{" << m.damage << ",1}</string>\n"
              << "            <key>effect_name</key><string></string>\n"
              << "            <key>effect_file</key><string>d_skill_res</string>\n"
              << "            <key>start_position</key><string>{0,0}</string>\n"
              << "            <key>stop_position</key><string>{0,0}</string>\n"
              << "            <key>sound</key><string>0</string>\n"
              << "          </dict>\n        </array>\n";
        }
        x << "      </dict>\n";
    }
    x << "    </dict>\n  </dict>\n</dict>\n</plist>\n";
    (void)hero.ranged;
    return x.str();
}

// Animations and their frames are written in the order given, and frame order is playing order.
std::string description(const std::string& sheet, const std::vector<std::pair<std::string, std::vector<std::string>>>& animations) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n  <plist>" << sheet << "</plist>\n";
    for (const auto& [name, frames] : animations) {
        x << "  <animation>\n    <name>" << name << "</name>\n    <delay>0.065</delay>\n";
        for (const std::string& f : frames) x << "    <spriteFrame>" << f << "</spriteFrame>\n";
        x << "  </animation>\n";
    }
    x << "</animations>\n";
    return x.str();
}

std::string heroDescription(const S_Hero& hero) {
    const std::string r = hero.resource;
    std::vector<std::pair<std::string, std::vector<std::string>>> animations;
    for (const S_Motion& m : kMotions) {
        std::vector<std::string> frames;
        // Two pictures alternate for any length: the 3 frames of "hurt" for 10004 are 10004_a.png,
        // 10004_b.png, 10004_a.png.
        for (int i = 0; i < m.frames; ++i) frames.push_back(r + (i % 2 ? "_b.png" : "_a.png"));
        animations.emplace_back(r + "_" + m.animateName, frames);
    }
    return description(r + ".plist", animations);
}

// Digits, signs and the attribute symbols ("A".."H") the floating texts use.
std::string font(const std::string& page) {
    // The order fixes each glyph's place on the page: cells are 16 wide in a single row, so the 20
    // characters need a width of 320.
    const std::string chars = "0123456789+-ABCDEFGH";
    std::ostringstream x;
    x << "info face=\"num\" size=24\ncommon lineHeight=28 base=24 scaleW=" << chars.size() * 16
      << " scaleH=28 pages=1\npage id=0 file=\"" << page << "\"\nchars count=" << chars.size() << "\n";
    // The cast prints the character's code instead of the character: "A", at index 12, becomes
    // id=65 x=192.
    for (size_t i = 0; i < chars.size(); ++i)
        x << "char id=" << static_cast<int>(chars[i]) << " x=" << i * 16
          << " y=0 width=16 height=28 xoffset=0 yoffset=0 xadvance=16 page=0 chnl=0\n";
    return x.str();
}

}  // namespace

// Returns pairs of file name and content, 11 in all: two for each of the three heroes, two shared
// descriptions and three fonts.
std::vector<std::pair<std::string, std::string>> demoFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const S_Hero& h : kHeroes) {
        files.emplace_back(std::string("35Actor_") + h.resource + ".plist", actorPlist(h));
        files.emplace_back(std::string(h.resource) + ".xml", heroDescription(h));
    }
    // The file's base name and the animation's name match the effect_file and effect_name in the
    // skill's plist entry; rename them together.
    files.emplace_back("d_skill_res.xml",
                       description("d_skill_res.plist", {{"skill_hit", {"skill_hit_0.png", "skill_hit_1.png"}}}));
    files.emplace_back("power.xml", description("battle.plist", {{"power", {"power_0.png", "power_1.png"}}}));
    for (const char* colour : {"red", "green", "white"})
        files.emplace_back(std::string("num_") + colour + ".fnt", font(std::string("num_") + colour + ".png"));
    return files;
}

// Stops at the first failure with the path in error; files written before it stay on disk. On
// success error is left untouched.
bool writeDemoFiles(const std::string& dir, std::string& error) {
    for (const auto& [name, data] : demoFiles()) {
        // Binary mode keeps line ends the same on every platform, and an existing file is
        // replaced. The directory is not created here, so a missing one makes the open fail, which
        // the check below reports.
        std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
        out << data;
        if (!out) {
            error = "cannot write " + dir + "/" + name;
            return false;
        }
    }
    return true;
}

}  // namespace battledata
