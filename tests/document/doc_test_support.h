// Helpers for the document tests: a view that records every hint with the
// document state at the moment it arrived, a scratch folder, file helpers
// and a way to run a step in a child process (other limits, another user).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "document/hints.h"
#include "document/vellora_doc.h"
#include "framework/headless/recording_app_host.h"
#include "framework/docview/view.h"

// One hint as a view saw it.
struct HintRecord {
    LPARAM hint;
    long payload;  // line-break count or offset; -1 without a payload
    DWORD length, caret, caretLine, lineCount;

    bool operator==(const HintRecord& o) const {
        return hint == o.hint && payload == o.payload && length == o.length && caret == o.caret &&
               caretLine == o.caretLine && lineCount == o.lineCount;
    }
};

inline std::ostream& operator<<(std::ostream& os, const HintRecord& r) {
    return os << "{hint " << r.hint << ", payload " << r.payload << ", len " << r.length
              << ", caret " << r.caret << ", caretLine " << r.caretLine << ", lines "
              << r.lineCount << "}";
}

class CRecordingView : public CView {
public:
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {
        auto* doc = static_cast<CVelloraDoc*>(GetDocument());
        long payload = -1;
        if (auto* lb = dynamic_cast<CLineBreaksHint*>(pHint))
            payload = lb->m_wLineBreaks;
        else if (auto* off = dynamic_cast<COffsetHint*>(pHint))
            payload = static_cast<long>(off->m_dwOffset);
        else
            EXPECT_EQ(pHint, nullptr) << "unexpected payload type for hint " << lHint;
        EXPECT_EQ(pSender, nullptr);
        hints.push_back(HintRecord{lHint, payload, doc->m_dwLength, doc->m_dwCaret,
                                   doc->m_dwCaretLine, doc->m_dwLineCount});
    }
    void OnDraw(CDC*) override {}

    std::vector<LPARAM> Numbers() const {
        std::vector<LPARAM> v;
        for (const HintRecord& r : hints)
            v.push_back(r.hint);
        return v;
    }
    std::vector<HintRecord> hints;
};

// The document's text as a string.
inline std::string TextOf(const CVelloraDoc& doc) {
    if (!doc.m_hText)
        return std::string();
    const BYTE* p = GlobalLock(doc.m_hText);
    std::string s(reinterpret_cast<const char*>(p), doc.m_dwLength);
    GlobalUnlock(doc.m_hText);
    return s;
}

// Replaces the document text by raw bytes (no filtering, no hints).
inline void SetRawText(CVelloraDoc& doc, const std::string& bytes, DWORD caret = 0) {
    GlobalFree(doc.m_hText);
    doc.m_hText = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
    BYTE* p = GlobalLock(doc.m_hText);
    if (!bytes.empty())
        std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(doc.m_hText);
    doc.m_dwCapacity = doc.m_dwLength = DWORD(bytes.size());
    doc.m_dwCaret = caret;
    doc.m_dwLineCount = 1;
    doc.m_dwCaretLine = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            ++doc.m_dwLineCount;
            if (i < caret)
                ++doc.m_dwCaretLine;
        }
    }
}

// A scratch folder, removed with its contents at the end. World-searchable so
// that a child running as another user can reach files inside.
class ScratchDir {
public:
    ScratchDir() {
        char tmpl[] = "/tmp/vellora-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        EXPECT_NE(made, nullptr);
        m_path = made ? made : "/tmp";
        ::chmod(m_path.c_str(), 0755);
    }
    ~ScratchDir() {
        std::string cmd = "chmod -R u+rwx '" + m_path + "' 2>/dev/null; rm -rf '" + m_path + "'";
        if (std::system(cmd.c_str()) != 0) {
        }
    }
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Names in the folder (without . and ..), sorted.
    std::vector<std::string> Entries(const std::string& sub = "") const;

private:
    std::string m_path;
};

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
}

inline std::string ReadFileBytes(const std::string& path) {
    std::string s;
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return "<missing>";
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        s.append(buf, size_t(n));
    ::close(fd);
    return s;
}

// In a child process: become the unprivileged user "nobody" (65534), so that
// permissions hold even when the tests run as root. FALSE when impossible.
bool DropPrivileges();

// Runs body in a forked child; the child's text (for instance the message it
// saw) comes back through a pipe. Returns the child's exit status, or -1 when
// it did not exit normally.
int RunInChild(const std::function<std::string()>& body, std::string& childText);
