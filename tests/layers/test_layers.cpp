// The layering of src/: every #include of the real tree keeps the allowed
// arrows between the layers and between the rooms of the framework core, and
// the checker itself catches each kind of wrong arrow in small trees made for
// the purpose and in copies of the real tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "layer_rules.h"

namespace fs = std::filesystem;

namespace {

// An unset variable gives an empty path, as an fs::path must not be built from a null pointer. A
// variable set to an empty string gives the same, so callers need only test empty().
fs::path SourceDir() {
    const char* dir = std::getenv("VELLORA_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path();
}

// Puts every line into one string, each ended by a newline, and gives an empty string for an empty
// list. Comparing that with "" instead of testing the list for emptiness makes a failing test
// print every violation in full.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    return all;
}

// A scratch tree under the test's temporary folder, gone with the object.
class ScratchTree {
public:
    // The process id keeps test programs that run at the same time out of each other's folders.
    // Within one process the path is the same for each object, so two of them must not be alive
    // together: the second would empty the first one's tree.
    ScratchTree() : m_root(fs::temp_directory_path() / ("vellora_layers_" + std::to_string(::getpid()))) {
        // Clears what a process with the same id may have left when it ended without running the
        // destructor; Write appends, so old text would otherwise end up in the new files.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    ~ScratchTree() { fs::remove_all(m_root); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    // Adds text to the end of a file, making the file and its folders when they are missing.
    // Callers rely on the appending: a case's line goes below what the file already holds.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = m_root / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, flushed and closed at the end of this statement, so a
        // CheckLayers call that follows reads the whole text.
        std::ofstream(p, std::ios::app) << text;
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
};

TEST(Layers, EveryIncludeOfTheSourceTreeKeepsTheAllowedArrows) {
    // An empty path would turn the argument below into the relative "src", looked up in whatever
    // folder the test happens to run in.
    ASSERT_FALSE(SourceDir().empty()) << "VELLORA_SOURCE_DIR is not set";
    LayerCheck check = CheckLayers(SourceDir() / "src");
    // It really read the tree: hundreds of files and includes.
    EXPECT_GT(check.nFiles, 200);
    EXPECT_GT(check.nIncludes, 500);
    EXPECT_EQ(Joined(check.violations), "");
}

// One wrong line added to a copy of the real tree, and the one complaint
// it must give.
struct TreeCase {
    // Also the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    const char* file;       // under src/, appended to when it exists
    const char* include;    // the line added
    const char* complaint;  // the one violation, after "<file>:"
};

// GoogleTest finds this overload by the type of its argument and uses it to print a parameter;
// without it the row would show as the raw bytes of its pointers.
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class LayersInACopyOfTheTree : public ::testing::TestWithParam<TreeCase> {};

// Copies the sources, checks that the copy is in order, adds the row's line and checks again. Each
// row gets a copy of its own, so no row sees the line another one added.
TEST_P(LayersInACopyOfTheTree, AWrongArrowAddedToACopyOfTheTreeFails) {
    const TreeCase& c = GetParam();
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
    // A violation already in the real tree stops the row here, so the single one counted later can
    // come only from the added line.
    ASSERT_EQ(Joined(CheckLayers(tree.Root() / "src").violations), "");
    // A row may name a file the copy lacks, and Write then creates it, as aFileAtTheOldFlatPlace
    // needs for framework/context.h.
    tree.Write(std::string("src/") + c.file, std::string(c.include) + "\n");
    LayerCheck check = CheckLayers(tree.Root() / "src");
    // ASSERT rather than EXPECT, because the next lines index the first element, which an empty
    // list does not have. Requiring exactly one also fails a checker that reports the same line
    // twice.
    ASSERT_EQ(check.violations.size(), 1u) << Joined(check.violations);
    // rfind with position 0 can match only at the start, so this is a prefix test: the message
    // must open with the path below src and a colon.
    EXPECT_EQ(check.violations[0].rfind(std::string(c.file) + ":", 0), 0u) << check.violations[0];
    EXPECT_NE(check.violations[0].find(c.complaint), std::string::npos) << check.violations[0];
}

// In aFileAtTheOldFlatPlace the added line is no include at all, so the complaint has to come from
// where the file lies. A complaint names the whole layer, framework, when the target is another
// layer, and the room, such as framework/text, when both ends are rooms.
INSTANTIATE_TEST_SUITE_P(
    All, LayersInACopyOfTheTree,
    ::testing::Values(
        TreeCase{"anUpwardInclude", "framework/window/wnd.cpp", "#include \"view/vellora_view.h\"",
                 "framework may not include view (view/vellora_view.h)"},
        // The arrow that once went back from the text rules to the
        // application, for the string table.
        TreeCase{"aRoomReadsARoomAbove", "framework/text/unwritable_text.cpp",
                 "#include \"framework/docview/app.h\"",
                 "framework/text may not include framework/docview (framework/docview/app.h)"},
        TreeCase{"theWindowsReadTheDocuments", "framework/window/wnd.h", "#include \"framework/docview/view.h\"",
                 "framework/window may not include framework/docview"},
        // What a branch made before the rooms brings: a file at the old flat
        // place, and includes by the old flat names.
        TreeCase{"aFileAtTheOldFlatPlace", "framework/context.h", "#pragma once",
                 "a framework file outside the rooms"},
        TreeCase{"anIncludeByTheOldFlatName", "view/client_wrap.cpp", "#include \"framework/dc.h\"",
                 "include outside the framework's rooms (framework/dc.h)"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

struct ArrowCase {
    const char* name;
    const char* file;      // under src/
    const char* include;   // the whole #include line
    const char* complaint; // empty: allowed
};

void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class LayerArrows : public ::testing::TestWithParam<ArrowCase> {};

// Builds a five-file tree, adds the row's lines and compares the outcome. The included files need
// not exist: qtBackendReadsResources names res/menu.h, which the tree lacks, so the verdict has to
// follow from the two paths alone.
TEST_P(LayerArrows, OneIncludeInATinyTree) {
    const ArrowCase& c = GetParam();
    ScratchTree tree;
    // A tree that is right as it stands, so that only the case's line counts.
    tree.Write("src/framework/base/types.h", "#pragma once\n#include <cstdint>\n");
    tree.Write("src/document/doc.h", "#include \"framework/base/types.h\"\n");
    tree.Write("src/view/view.cpp", "#include \"document/doc.h\"\n#include \"tools/t.h\"\n");
    tree.Write("src/tools/t.h", "#include \"res/resource.h\"\n");
    tree.Write("src/res/resource.h", "#include \"framework/base/types.h\"\n");
    ASSERT_EQ(Joined(CheckLayers(tree.Root() / "src").violations), "");

    tree.Write(std::string("src/") + c.file, std::string("// a comment line first\n") + c.include + "\n");
    LayerCheck check = CheckLayers(tree.Root() / "src");
    // An allowed row ends here: it has no message to compare, and the code below reads the first
    // violation.
    if (!*c.complaint) {
        EXPECT_EQ(Joined(check.violations), "");
        return;
    }
    ASSERT_EQ(check.violations.size(), 1u) << Joined(check.violations);
    // The file and the line of the include are named.
    EXPECT_EQ(check.violations[0].rfind(std::string(c.file) + ":", 0), 0u) << check.violations[0];
    EXPECT_NE(check.violations[0].find(c.complaint), std::string::npos) << check.violations[0];
}

// headlessReadsTheView writes the directive with spaces after the #, which must still count as an
// include. ICU is refused in a framework header and in framework/qt but accepted in
// framework/text/grapheme_clusters.cpp. frameworkFileInNoRoom includes just a system header, so
// its complaint is about the file's place. cliReadsQtBackend is refused where mainRunsTheAppOnQt
// is allowed, though both include the same Qt backend header.
INSTANTIATE_TEST_SUITE_P(
    All, LayerArrows,
    ::testing::Values(
        ArrowCase{"qtBackendReadsResources", "framework/qt/qt_menu.cpp", "#include \"res/menu.h\"",
                  "framework/qt may not include res"},
        ArrowCase{"headlessReadsTheView", "framework/headless/w.h", "#  include \"view/v.h\"",
                  "framework/headless may not include view"},
        ArrowCase{"frameworkReadsItsBackend", "framework/window/wnd.cpp", "#include \"framework/qt/qt_x.h\"",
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
        ArrowCase{"icuInAFrameworkHeader", "framework/text/grapheme_clusters.h", "#include <unicode/uchar.h>",
                  "only framework sources may include ICU"},
        ArrowCase{"icuInTheQtBackend", "framework/qt/q.cpp", "#include <unicode/uchar.h>",
                  "only framework sources may include ICU"},
        ArrowCase{"includeWithoutItsFolder", "view/v.cpp", "#include \"vellora_view.h\"",
                  "include outside the layers"},
        ArrowCase{"fileOutsideTheLayers", "misc/m.cpp", "#include \"framework/base/types.h\"",
                  "include outside the layers"},
        // The rooms of the framework core.
        ArrowCase{"baseReadsTheText", "framework/base/memory.cpp", "#include \"framework/text/dbcs.h\"",
                  "framework/base may not include framework/text (framework/text/dbcs.h)"},
        ArrowCase{"translationReadsTheFiles", "framework/i18n/translation.cpp",
                  "#include \"framework/files/file.h\"", "framework/i18n may not include framework/files"},
        ArrowCase{"textReadsTheWindows", "framework/text/dbcs.h", "#include \"framework/window/dc.h\"",
                  "framework/text may not include framework/window"},
        ArrowCase{"filesReadTheText", "framework/files/profile.cpp", "#include \"framework/text/dbcs.h\"",
                  "framework/files may not include framework/text"},
        ArrowCase{"textReadsTheFiles", "framework/text/text_decoder.cpp", "#include \"framework/files/file.h\"",
                  "framework/text may not include framework/files"},
        ArrowCase{"windowsReadTheFiles", "framework/window/dc.cpp", "#include \"framework/files/profile.h\"",
                  "framework/window may not include framework/files"},
        ArrowCase{"windowsReadTheApplication", "framework/window/wnd.cpp", "#include \"framework/docview/app.h\"",
                  "framework/window may not include framework/docview"},
        ArrowCase{"frameworkFileInNoRoom", "framework/misc/m.cpp", "#include <string>",
                  "a framework file outside the rooms"},
        ArrowCase{"frameworkFileAtTheFlatPlace", "framework/wnd.cpp", "#include <string>",
                  "a framework file outside the rooms"},
        ArrowCase{"includeByTheFlatName", "document/doc.cpp", "#include \"framework/dbcs.h\"",
                  "include outside the framework's rooms (framework/dbcs.h)"},
        ArrowCase{"includeOfNoRoom", "framework/docview/v.cpp", "#include \"framework/misc/m.h\"",
                  "include outside the framework's rooms (framework/misc/m.h)"},
        // Allowed arrows.
        ArrowCase{"appReadsEverythingBelow", "app/a.cpp", "#include \"view/v.h\"", ""},
        ArrowCase{"viewReadsTheTools", "view/view_tools.cpp", "#include \"tools/crlf_walk.h\"", ""},
        ArrowCase{"documentReadsTheResourceIds", "document/encoding.cpp", "#include \"res/resource.h\"", ""},
        ArrowCase{"qtBackendReadsQtAndTheFramework", "framework/qt/q.cpp", "#include <QWidget>\n#include \"framework/window/wnd.h\"", ""},
        ArrowCase{"mainRunsTheAppOnQt", "main/main.cpp", "#include \"app/a.h\"\n#include \"framework/qt/qt_platform.h\"", ""},
        ArrowCase{"icuInAFrameworkSource", "framework/text/grapheme_clusters.cpp", "#include <unicode/ubrk.h>", ""},
        ArrowCase{"docviewReadsEveryRoom", "framework/docview/v.cpp",
                  "#include \"framework/window/wnd.h\"\n#include \"framework/files/file.h\"\n"
                  "#include \"framework/text/dbcs.h\"\n#include \"framework/i18n/translation.h\"\n"
                  "#include \"framework/base/types.h\"",
                  ""},
        ArrowCase{"windowsReadTheTextRules", "framework/window/dc.cpp",
                  "#include \"framework/text/dbcs.h\"\n#include \"framework/i18n/translation.h\"", ""},
        ArrowCase{"textAndFilesReadTheTranslation", "framework/files/save_file.cpp",
                  "#include \"framework/i18n/translation.h\"\n#include \"framework/base/types.h\"", ""},
        ArrowCase{"aRoomReadsItself", "framework/base/memory.cpp", "#include \"framework/base/types.h\"", ""},
        ArrowCase{"backendsReadEveryRoom", "framework/headless/h.cpp",
                  "#include \"framework/docview/view.h\"\n#include \"framework/base/types.h\"", ""},
        ArrowCase{"layersAboveReadEveryRoom", "document/d.cpp",
                  "#include \"framework/text/dbcs.h\"\n#include \"framework/docview/document.h\"", ""},
        ArrowCase{"systemHeadersAnywhere", "framework/base/f.cpp", "#include <queue>\n#include <sys/types.h>", ""},
        // The tool commands are view files: the tools never see the view.
        ArrowCase{"toolsSeeNoView", "tools/uuencode_buffer.cpp", "#include \"view/vellora_view.h\"",
                  "tools may not include view"}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

}  // namespace
