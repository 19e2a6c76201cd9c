// The layering of src/: every #include of the real tree keeps the allowed
// arrows, and the checker itself catches each kind of wrong arrow in small
// trees made for the purpose.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "layer_rules.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* dir = std::getenv("VELLORA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// A scratch tree under the test's temporary folder, gone with the object.
class ScratchTree {
public:
    ScratchTree() : m_root(fs::temp_directory_path() / ("vellora_layers_" + std::to_string(::getpid()))) {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~ScratchTree() { fs::remove_all(m_root); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    void Write(const std::string& rel, const std::string& text) {
        fs::path p = m_root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::app) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

TEST(Layers, EveryIncludeOfTheSourceTreeKeepsTheAllowedArrows) {
    ASSERT_FALSE(SourceDir().empty()) << "VELLORA_SOURCE_DIR is not set";
    LayerCheck check = CheckLayers(SourceDir() / "src");
    // It really read the tree: hundreds of files and includes.
    EXPECT_GT(check.nFiles, 200);
    EXPECT_GT(check.nIncludes, 500);
    EXPECT_EQ(Joined(check.violations), "");
}

TEST(Layers, AnUpwardIncludeAddedToACopyOfTheTreeFails) {
    ASSERT_FALSE(SourceDir().empty());
    ScratchTree tree;
    for (const auto& e : fs::recursive_directory_iterator(SourceDir() / "src")) {
        auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        fs::path to = tree.Root() / e.path().lexically_relative(SourceDir());
        fs::create_directories(to.parent_path());
        fs::copy_file(e.path(), to);
    }
    ASSERT_EQ(Joined(CheckLayers(tree.Root() / "src").violations), "");
    tree.Write("src/framework/wnd.cpp", "#include \"view/vellora_view.h\"\n");
    LayerCheck check = CheckLayers(tree.Root() / "src");
    ASSERT_EQ(check.violations.size(), 1u) << Joined(check.violations);
    EXPECT_NE(check.violations[0].find("framework/wnd.cpp:"), std::string::npos);
    EXPECT_NE(check.violations[0].find("framework may not include view (view/vellora_view.h)"), std::string::npos);
}

struct ArrowCase {
    const char* name;
    const char* file;      // under src/
    const char* include;   // the whole #include line
    const char* complaint; // empty: allowed
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class LayerArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(LayerArrows, OneIncludeInATinyTree) {
    const ArrowCase& c = GetParam();
    ScratchTree tree;
    // A tree that is right as it stands, so that only the case's line counts.
    tree.Write("src/framework/types.h", "#pragma once\n#include <cstdint>\n");
    tree.Write("src/document/doc.h", "#include \"framework/types.h\"\n");
    tree.Write("src/view/view.cpp", "#include \"document/doc.h\"\n#include \"tools/t.h\"\n");
    tree.Write("src/tools/t.h", "#include \"res/resource.h\"\n");
    tree.Write("src/res/resource.h", "#include \"framework/types.h\"\n");
    ASSERT_EQ(Joined(CheckLayers(tree.Root() / "src").violations), "");

    tree.Write(std::string("src/") + c.file, std::string("// a comment line first\n") + c.include + "\n");
    LayerCheck check = CheckLayers(tree.Root() / "src");
    if (!*c.complaint) {
        EXPECT_EQ(Joined(check.violations), "");
        return;
    }
    ASSERT_EQ(check.violations.size(), 1u) << Joined(check.violations);
    // The file and the line of the include are named.
    EXPECT_EQ(check.violations[0].rfind(std::string(c.file) + ":", 0), 0u) << check.violations[0];
    EXPECT_NE(check.violations[0].find(c.complaint), std::string::npos) << check.violations[0];
}

INSTANTIATE_TEST_SUITE_P(
    All, LayerArrows,
    ::testing::Values(
        ArrowCase{"qtBackendReadsResources", "framework/qt/qt_menu.cpp", "#include \"res/menu.h\"",
                  "framework/qt may not include res"},
        ArrowCase{"headlessReadsTheView", "framework/headless/w.h", "#  include \"view/v.h\"",
                  "framework/headless may not include view"},
        ArrowCase{"frameworkReadsItsBackend", "framework/wnd.cpp", "#include \"framework/qt/qt_x.h\"",
                  "framework may not include framework/qt"},
        ArrowCase{"backendsStayApart", "framework/headless/h.cpp", "#include \"framework/qt/qt_x.h\"",
                  "framework/headless may not include framework/qt"},
        ArrowCase{"resourcesReadTheDocument", "res/resource.h", "#include \"document/encoding_commands.h\"",
                  "res may not include document"},
        ArrowCase{"documentReadsTheView", "document/buffer.cpp", "#include \"view/vellora_view.h\"",
                  "document may not include view"},
        ArrowCase{"toolsReadTheView", "tools/crlf_walk.cpp", "#include \"view/vellora_view.h\"",
                  "tools may not include view"},
        ArrowCase{"viewReadsTheApp", "view/v.cpp", "#include \"app/main_frame.h\"", "view may not include app"},
        ArrowCase{"cliReadsTheView", "cli/cmd_wrap.cpp", "#include \"view/vellora_view.h\"",
                  "cli may not include view"},
        ArrowCase{"cliReadsQtBackend", "cli/main.cpp", "#include \"framework/qt/qt_platform.h\"",
                  "cli may not include framework/qt"},
        ArrowCase{"qtHeaderOutsideTheBackend", "view/v.h", "#include <QString>", "only framework/qt may include Qt"},
        ArrowCase{"qtModuleHeaderOutsideTheBackend", "app/a.cpp", "#include <QtWidgets/QWidget>",
                  "only framework/qt may include Qt"},
        ArrowCase{"icuInTheDocument", "document/encoding.cpp", "#include <unicode/ubrk.h>",
                  "only framework sources may include ICU"},
        ArrowCase{"icuInAFrameworkHeader", "framework/grapheme_clusters.h", "#include <unicode/uchar.h>",
                  "only framework sources may include ICU"},
        ArrowCase{"icuInTheQtBackend", "framework/qt/q.cpp", "#include <unicode/uchar.h>",
                  "only framework sources may include ICU"},
        ArrowCase{"includeWithoutItsFolder", "view/v.cpp", "#include \"vellora_view.h\"",
                  "include outside the layers"},
        ArrowCase{"fileOutsideTheLayers", "misc/m.cpp", "#include \"framework/types.h\"",
                  "include outside the layers"},
        // Allowed arrows.
        ArrowCase{"appReadsEverythingBelow", "app/a.cpp", "#include \"view/v.h\"", ""},
        ArrowCase{"viewReadsTheTools", "view/view_tools.cpp", "#include \"tools/crlf_walk.h\"", ""},
        ArrowCase{"documentReadsTheResourceIds", "document/encoding.cpp", "#include \"res/resource.h\"", ""},
        ArrowCase{"qtBackendReadsQtAndTheFramework", "framework/qt/q.cpp", "#include <QWidget>\n#include \"framework/wnd.h\"", ""},
        ArrowCase{"mainRunsTheAppOnQt", "main/main.cpp", "#include \"app/a.h\"\n#include \"framework/qt/qt_platform.h\"", ""},
        ArrowCase{"icuInAFrameworkSource", "framework/grapheme_clusters.cpp", "#include <unicode/ubrk.h>", ""},
        ArrowCase{"systemHeadersAnywhere", "framework/f.cpp", "#include <queue>\n#include <sys/types.h>", ""},
        // The tool commands are view files: the tools never see the view.
        ArrowCase{"toolsSeeNoView", "tools/uuencode_buffer.cpp", "#include \"view/vellora_view.h\"",
                  "tools may not include view"}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

}  // namespace
