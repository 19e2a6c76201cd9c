// The framework keeps its process state in one place, the context
// (framework/base/context.h), which the backends install into and each test gets
// fresh. This reads every source of src/framework and fails on mutable state
// kept anywhere else, but for the few that have a reason written below.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework_state.h"

namespace fs = std::filesystem;

namespace {

std::string Names(const std::vector<MutableState>& found) {
    std::string all;
    for (const MutableState& s : found)
        all += (all.empty() ? "" : " ") + s.strName + "@" + std::to_string(s.nLine);
    return all;
}

struct CheckRow {
    const char* name;
    const char* source;
    const char* found;  // name@line, as Names gives them
};

class FrameworkStateCheck : public ::testing::TestWithParam<CheckRow> {};

TEST_P(FrameworkStateCheck, FindsTheMutableStateAndNothingElse) {
    EXPECT_EQ(Names(FindMutableState(GetParam().source)), GetParam().found) << GetParam().source;
}

const CheckRow kCheckRows[] = {
    {"namespaceVariable", "namespace {\nlong g_failNth = 0;\n}  // namespace\n", "g_failNth@2"},
    {"braceInitialised", "std::array<bool, 256> g_down{};\n", "g_down@1"},
    {"pointerToConstIsMutable", "constinit const CMessageCatalogue* g_pCatalogue = nullptr;\n",
     "g_pCatalogue@1"},
    {"constPointerIsNot", "const char* const kName = \"x\";\nconstexpr int kMax = 3;\n", ""},
    {"constTableIsNot", "static const AFX_RESOURCES kNone{};\nconst int kSizes[] = {1, 2};\n", ""},
    {"staticAtNamespaceScope", "static int s_n;\nstatic void F(int n = 0);\n", "s_n@1"},
    {"lambdaInitialised", "int g_n = [] {\n    return 1;\n}();\nint g_after = 0;\n", "g_n@1 g_after@4"},
    {"functionLocalStatic",
     "int Count() {\n    static int s_calls = 0;\n    static const int kStep = 1;\n    return s_calls += kStep;\n}\n",
     "s_calls@2"},
    {"templateArgumentsAreNotAFunction",
     "std::deque<std::function<void(QDialog*)>> g_script;\nvoid F() {\n    static std::function<void()> s_f;\n}\n",
     "g_script@1 s_f@3"},
    {"threadLocal", "void F() {\n    thread_local std::vector<int> t_scratch;\n}\n", "t_scratch@2"},
    {"staticPointerToConstInAFunction", "const BYTE* T() {\n    static const BYTE* table = Make();\n}\n",
     "table@2"},
    {"staticMembers",
     "class CFoo {\npublic:\n    static int s_count;\n    static int Count();\n    static constexpr int kMax = 2;\n"
     "    int m_n = 0;\n};\nint CFoo::s_count = 0;\n",
     "s_count@3 CFoo::s_count@8"},
    {"nestedNamespaces", "namespace a::b {\nnamespace {\nbool g_bOn;\n}\n}\nextern \"C\" {\nint g_c;\n}\n",
     "g_bOn@3 g_c@7"},
    {"notVariables",
     "using AFX_X = int;\ntypedef int INT;\nextern int g_elsewhere;\nvoid F(int n);\nstruct S {\n    int m = 0;\n};\n"
     "enum class E : int { A, B };\ntemplate <class T = int> void G(T t = {}) {\n}\nint H(int n = 1) {\n"
     "    return n;\n}\n",
     ""},
    {"constructorWithBracedMembers", "CFoo::CFoo() : m_a(1), m_b{2} {\n    m_c = 3;\n}\n", ""},
    {"operatorAssignment", "CFoo& CFoo::operator=(const CFoo& o) {\n    return *this;\n}\n", ""},
    {"commentsAndLiterals",
     "// int g_commented = 0;\n/* long g_block;\n*/\nconst std::string kBrace = \"{ int g_s; \";\n"
     "const char kQuote = '{';\n#define X int g_macro;\n",
     ""},
    {"referenceIsNot", "CWnd*& Capture() {\n    return AfxGetContext().m_pCapture;\n}\nint& g_r = Other();\n",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, FrameworkStateCheck, ::testing::ValuesIn(kCheckRows),
                         [](const ::testing::TestParamInfo<CheckRow>& info) { return info.param.name; });

// The state that stays out of the context, and why.
struct Exception {
    const char* file;  // under src/framework
    const char* name;
    const char* reason;
};

const Exception kExceptions[] = {
    {"base/context.cpp", "g_pContext", "which context is in use: the context cannot hold it"},
    // The defaults behind the hosts: objects with no data, only behaviour.
    {"docview/app_host.cpp", "g_quietHost", "holds no data"},
    {"window/clipboard.cpp", "g_closed", "holds no data"},
    {"docview/dialog_host.cpp", "g_cancelling", "holds no data"},
    {"window/font.cpp", "g_plainFactory", "holds no data"},
    {"window/timer.cpp", "g_noTimers", "holds no data"},
    // Per-thread scratch of the cluster rules: each thread that asks has
    // its own break iterator and buffers, set anew at every call, so
    // nothing passes from one call to the next.
    {"text/grapheme_clusters.cpp", "iter", "one ICU break iterator per thread, text set at each call"},
    {"text/grapheme_clusters.cpp", "units", "per-thread scratch, cleared at each call"},
    {"text/grapheme_clusters.cpp", "ends", "per-thread scratch, cleared at each call"},
    // The encodings' tables: read from iconv once, under a once flag, and
    // never changed after, so every test sees the same complete table.
    {"text/charset_table.cpp", "tables", "each encoding's table, immutable once built"},
    {"text/charset_table.cpp", "once", "builds each table once, from any thread"},
    // ICU's class of each code point, a block of 256 read on first use and
    // never changed after: a cache of constant answers, the same in every
    // test.
    {"text/grapheme_clusters.cpp", "grapheme_detail::g_classBlocks", "ICU's classes, each block immutable once read"},
    {"text/grapheme_clusters.cpp", "uniform", "the shared block of one class, immutable once filled"},
    {"text/grapheme_clusters.cpp", "filled", "fills each shared block once, from any thread"},
    // The Qt backend's objects that live and die with the QApplication
    // (freed by its post routine, as a QFont or QString must be), caches
    // of what the font database and the X server say.
    {"qt/qt_font.cpp", "g_pDefaultFamily", "Qt's font database's answer, let go with the QApplication"},
    {"qt/qt_image_device.cpp", "g_pScreenFont", "a QFont, let go with the QApplication"},
    {"qt/qt_lock_keys.cpp", "g_pPlacesOf", "the X display whose key map is read"},
    {"qt/qt_lock_keys.cpp", "g_bits", "the lock keys' bits in that display's key map"},
    {"qt/qt_lock_keys.cpp", "g_nLamps", "the lamps as last read from that display"},
    // Scratch of one paint, kept to spare an allocation per text run.
    {"qt/qt_text_paint.cpp", "faces", "scratch of one paint, on the UI thread"},
    {"qt/qt_text_paint.cpp", "cells", "scratch of one paint, on the UI thread"},
};

TEST(FrameworkState, NoFrameworkFileKeepsMutableStateOutsideTheContext) {
    const char* root = std::getenv("VELLORA_SOURCE_DIR");
    ASSERT_TRUE(root && *root) << "VELLORA_SOURCE_DIR is not set";
    const fs::path framework = fs::path(root) / "src" / "framework";
    ASSERT_TRUE(fs::is_directory(framework)) << framework;
    int nFiles = 0;
    const std::vector<StateFound> found = FindMutableStateInTree(framework, &nFiles);
    EXPECT_GT(nFiles, 100);  // it read the tree
    std::set<std::pair<std::string, std::string>> excepted;
    for (const Exception& e : kExceptions)
        excepted.insert({e.file, e.name});
    std::ostringstream outside;
    std::set<std::pair<std::string, std::string>> seen;
    for (const StateFound& f : found) {
        const std::pair<std::string, std::string> key{f.strFile, f.state.strName};
        seen.insert(key);
        if (!excepted.count(key))
            outside << "\n  src/framework/" << f.strFile << ":" << f.state.nLine << ": " << f.state.strName;
    }
    EXPECT_EQ(outside.str(), "") << "mutable state outside framework/base/context.h; put it in CFrameworkContext"
                                    " (or, with its reason, in kExceptions)";
    // An exception whose state has gone goes too.
    for (const Exception& e : kExceptions)
        EXPECT_TRUE(seen.count({e.file, e.name})) << "no longer found: " << e.file << " " << e.name;
}

}  // namespace
