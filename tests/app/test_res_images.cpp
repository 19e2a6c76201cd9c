// The pictures and the desktop entry: every image the tables name exists as a
// drawing and as renders of the right size, and the desktop entry names the
// installed icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "res/icon.h"
#include "res/toolbar.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    if (const char* dir = std::getenv("VELLORA_SOURCE_DIR"))
        return dir;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Width and height from a PNG's header chunk; 0, 0 when it is not a PNG.
std::pair<unsigned, unsigned> PngSize(const fs::path& p) {
    std::string data = ReadFile(p);
    if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        return unsigned(static_cast<unsigned char>(data[at])) << 24 |
               unsigned(static_cast<unsigned char>(data[at + 1])) << 16 |
               unsigned(static_cast<unsigned char>(data[at + 2])) << 8 |
               unsigned(static_cast<unsigned char>(data[at + 3]));
    };
    return {be32(16), be32(20)};
}

// The root element of an SVG drawing must set its grid: width, height and viewBox.
void ExpectSvgGrid(const fs::path& p, int grid) {
    std::string svg = ReadFile(p);
    ASSERT_FALSE(svg.empty()) << p;
    size_t root = svg.find("<svg ");
    ASSERT_NE(root, std::string::npos) << p;
    std::string head = svg.substr(root, svg.find('>', root) - root);
    std::string n = std::to_string(grid);
    EXPECT_NE(head.find("width=\"" + n + "\""), std::string::npos) << p;
    EXPECT_NE(head.find("height=\"" + n + "\""), std::string::npos) << p;
    EXPECT_NE(head.find("viewBox=\"0 0 " + n + " " + n + "\""), std::string::npos) << p;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << p;
}

}  // namespace

TEST(ResImages, EveryToolbarImageHasItsDrawingAndRenders) {
    const fs::path images = SourceDir() / "src/res/images";
    for (const char* name : GetToolbarImageNames()) {
        ExpectSvgGrid(images / "toolbar" / (std::string(name) + ".svg"), TOOLBAR_IMAGE_SIZE);
        for (unsigned px : {16u, 24u, 32u, 48u}) {
            fs::path png = images / "png/toolbar" / (std::string(name) + "-" + std::to_string(px) + ".png");
            EXPECT_EQ(PngSize(png), std::make_pair(px, px)) << png;
        }
    }
}

TEST(ResImages, IconHasItsDrawingsAndEveryThemeSize) {
    const fs::path images = SourceDir() / "src/res/images";
    ExpectSvgGrid(images / "icon/vellora.svg", 32);
    ExpectSvgGrid(images / "icon/vellora-16.svg", 16);
    for (int px : ICON_PNG_SIZES) {
        fs::path png = images / "png/icon" / ("vellora-" + std::to_string(px) + ".png");
        EXPECT_EQ(PngSize(png), std::make_pair(unsigned(px), unsigned(px))) << png;
    }
}

TEST(ResImages, DesktopEntryStartsTheEditorWithItsIcon) {
    std::istringstream in(ReadFile(SourceDir() / "data/vellora.desktop"));
    std::string line, group;
    std::map<std::string, std::string> keys;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            if (group.empty())
                group = line;
            continue;
        }
        size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        EXPECT_TRUE(keys.emplace(line.substr(0, eq), line.substr(eq + 1)).second) << line;
    }
    EXPECT_EQ(group, "[Desktop Entry]");
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Vellora");
    EXPECT_EQ(keys["Icon"], ICON_NAME);
    // The file manager passes the files it opens after "--", so that a name
    // starting with a dash is a file; the editor opens plain text.
    EXPECT_EQ(keys["Exec"], "vellora -- %F");
    EXPECT_EQ(keys["MimeType"], "text/plain;");
    EXPECT_EQ(keys["Terminal"], "false");
}
