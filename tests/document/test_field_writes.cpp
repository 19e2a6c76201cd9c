// Only the document writes its fields: every change of the text, its
// counters, the caret and the encoding goes through its edit operations, so
// that the limits are kept in one place and every change is reported. This
// reads every source file outside src/document and fails on a line that
// assigns, increments or binds a writable reference to a document field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kFields[] = "m_(hText|dwCapacity|dwLength|dwCaret|dwCaretLine|dwLineCount|nEncoding)\\b";

bool WritesDocumentField(const std::string& line) {
    static const std::regex assign(std::string("(->|\\.)\\s*") + kFields +
                                   "\\s*(=(?!=)|\\+=|-=|\\*=|/=|\\|=|&=|\\+\\+|--)");
    static const std::regex step(std::string("(\\+\\+|--)\\s*[A-Za-z_][\\w.>-]*(->|\\.)") +
                                 kFields);
    static const std::regex alias(
        std::string("^\\s*(DWORD|SHORT|HGLOBAL|auto)\\s*&\\s*\\w+\\s*=\\s*[\\w.>-]*(->|\\.)") +
        kFields);
    std::string code = line.substr(0, line.find("//"));
    return std::regex_search(code, assign) || std::regex_search(code, step) ||
           std::regex_search(code, alias);
}

TEST(FieldWrites, TheCheckTellsWritesFromReads) {
    struct Row {
        const char* line;
        bool write;
    };
    const Row rows[] = {
        {"    pDoc->m_dwCaret = 0;", true},
        {"    doc.m_nEncoding = SHORT(encoding);", true},
        {"    --pDoc->m_dwCaretLine;", true},
        {"        if (IsLineBreak(p[pDoc->m_dwCaret++]))", true},
        {"    pDoc->m_dwLength += dwDone;", true},
        {"    DWORD& caret = pDoc->m_dwCaret;", true},
        {"    pDoc->m_hText = GlobalFree(pDoc->m_hText);", true},
        {"    if (pDoc->m_dwCaret == pView->m_dwAnchor)", false},
        {"    DWORD dwCaret = pDoc->m_dwCaret;", false},
        {"    const DWORD& n = pDoc->m_dwLength;", false},
        {"    m_nEncoding = m_pDoc->m_nEncoding;", false},  // a member of its own
        {"    pDoc->SetCaret(dwBest, dwLine);  // pDoc->m_dwCaret = dwBest", false},
        {"    m_pView->m_dwAnchor = pos;", false},  // the view's anchor is the view's
    };
    for (const Row& r : rows)
        EXPECT_EQ(WritesDocumentField(r.line), r.write) << r.line;
}

TEST(FieldWrites, NoFileOutsideTheDocumentWritesADocumentField) {
    const char* root = std::getenv("VELLORA_SOURCE_DIR");
    if (!root || !*root)
        GTEST_SKIP() << "VELLORA_SOURCE_DIR is not set";
    namespace fs = std::filesystem;
    const fs::path src = fs::path(root) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        if (fs::relative(p, src).begin()->string() == "document")
            continue;
        ++files;
        std::ifstream in(p);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (WritesDocumentField(line))
                found.push_back(fs::relative(p, root).string() + ":" + std::to_string(n) + ": " +
                                line);
    }
    EXPECT_GT(files, 50);
    std::ostringstream os;
    for (const std::string& f : found)
        os << "\n  " << f;
    EXPECT_TRUE(found.empty()) << "document fields written outside src/document:" << os.str();
}

}  // namespace
