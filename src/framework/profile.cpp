/*
 * Keeps settings as INI text: sections of key=value entries held in memory, with names compared
 * without regard to ASCII case. Load() replaces the memory with the file's contents, the Get and
 * Write methods work on memory alone, and Save() writes the whole text back when m_bModified is
 * set. The Write methods accept only names and values that Load() can read back. The recent file
 * list holds its own names, so a change to it reaches the file only through WriteList() and then
 * Save().
 */
#include "framework/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/save_file.h"

namespace {

// Folds A to Z only, whatever the locale; other bytes, such as those of UTF-8 letters, must match
// exactly.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        b++;
    while (e > b && IsBlank(s[e - 1]))
        e--;
    return s.substr(b, e - b);
}

// The explicit length keeps the NUL in the set; from a plain literal the string would end before
// it.
bool HasLineBreak(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Load() ends a section name at the first ']' and trims it, so "a]b" would come back as "a" and "
// a" as "a".
bool ValidSectionName(const std::string& s) {
    return !s.empty() && !HasLineBreak(s) && s.find(']') == std::string::npos && Trim(s) == s;
}

// Load() splits a line at its first '=', takes a leading '[' for a section and skips a line
// starting with ';', so a key with any of these would not come back.
bool ValidEntryName(const std::string& s) {
    return !s.empty() && !HasLineBreak(s) && s.find('=') == std::string::npos && Trim(s) == s &&
           s[0] != '[' && s[0] != ';';
}

// A value that reading would change (blanks at its ends, or quotes round it)
// is written inside quotes, which reading takes off again.
std::string QuoteValue(const std::string& v) {
    // The value "x" with its quotes is written as ""x"", and UnquoteValue() takes off just the
    // outer pair. A single quote character is too short to count as quoted in either function.
    bool quoted = v.size() >= 2 && v.front() == '"' && v.back() == '"';
    if (quoted || Trim(v) != v)
        return '"' + v + '"';
    return v;
}

std::string UnquoteValue(const std::string& v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return v.substr(1, v.size() - 2);
    return v;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()))
        if (pw->pw_dir)
            return pw->pw_dir;
    return "/";
}

// Creates the missing folders of a path, each readable by the user only.
bool MakeFolders(const std::filesystem::path& dir) {
    // Works down from the nearest folder that exists: the recursion ends there, or at the empty
    // path a relative name leads to, and each level then makes its own folder.
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec))
        return true;
    if (!MakeFolders(dir.parent_path()))
        return false;
    // EEXIST is accepted because another process may create the folder between the test and
    // mkdir().
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// "/home/.../letters/brief.txt": the first folder, "...", and as many of the
// last parts as fit in nMaxLen; the file name alone when nothing else fits.
std::string Abbreviate(const std::string& name, const std::string& file, size_t nMaxLen) {
    // With nMaxLen 28, "/home/user/docs/letters/brief.txt" starts as head "/home/..." (9) plus
    // "/brief.txt" (10), which is 19. Adding "/letters" makes 27 and fits; adding "/docs" would
    // make 32, so the result is "/home/.../letters/brief.txt". A leading '/' is skipped in the
    // search, while "~/docs/x" has "~" as its first folder.
    size_t firstEnd = name.find('/', name[0] == '/' ? 1 : 0);
    size_t cut = name.rfind('/');
    // There is no folder between the first one and the file, so there is nothing to replace by
    // "...".
    if (firstEnd == std::string::npos || cut <= firstEnd)
        return file;
    std::string head = name.substr(0, firstEnd) + "/...";
    while (true) {
        size_t prev = name.rfind('/', cut - 1);
        if (prev == std::string::npos || prev <= firstEnd ||
            head.size() + (name.size() - prev) > nMaxLen)
            break;
        cut = prev;
    }
    std::string shortName = head + name.substr(cut);
    return shortName.size() <= nMaxLen ? shortName : file;
}

}  // namespace

std::string GetProfilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path dir;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    if (xdg && xdg[0] == '/')
        dir = xdg;
    else
        dir = std::filesystem::path(HomeFolder()) / ".config";
    return (dir / "vellora.ini").string();
}

// ---- CProfile ----

CProfile::CProfile(std::string strPath) : m_strPath(std::move(strPath)) {}

CProfile::Section* CProfile::FindSection(const std::string& strSection) {
    for (Section& s : m_sections)
        if (SameName(s.name, strSection))
            return &s;
    return nullptr;
}

// The search changes nothing, so both forms can share the one loop.
const CProfile::Section* CProfile::FindSection(const std::string& strSection) const {
    return const_cast<CProfile*>(this)->FindSection(strSection);
}

// A missing or unreadable file leaves an empty profile, for which the Get methods return the
// caller's defaults. Comment lines and lines that are not entries are not stored, so a later
// Save() does not write them.
void CProfile::Load() {
    m_sections.clear();
    m_bModified = FALSE;
    std::ifstream in(m_strPath, std::ios::binary);
    if (!in)
        return;
    std::string line;
    Section* current = nullptr;
    bool first = true;
    while (std::getline(in, line)) {
        // The UTF-8 byte order mark some editors put first would otherwise hide the '[' of the
        // first section.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        // getline() takes off the '\n' only, so files with CR LF line ends still carry the '\r'.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            if (close == std::string::npos)
                continue;
            std::string name = Trim(t.substr(1, close - 1));
            // A section that appears twice is merged into its first appearance. The pointer is set
            // afresh after push_back(), which may move the sections.
            current = FindSection(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        size_t eq = t.find('=');
        // Entries before the first section header belong nowhere and are dropped.
        if (!current || eq == std::string::npos)
            continue;
        std::string key = Trim(t.substr(0, eq));
        if (key.empty())
            continue;
        bool known = false;
        for (const Entry& e : current->entries)
            known = known || SameName(e.key, key);
        // The value is trimmed before its quotes come off, so blanks inside the quotes survive.
        // Further '=' signs stay in it: "a=b=c" gives key "a" and value "b=c".
        if (!known)  // the first of two equal keys counts
            current->entries.push_back({key, UnquoteValue(Trim(t.substr(eq + 1)))});
    }
}

std::string CProfile::Format() const {
    std::string out;
    for (const Section& s : m_sections) {
        // A section without entries leaves no header in the file.
        if (s.entries.empty())
            continue;
        if (!out.empty())
            out += '\n';
        out += '[' + s.name + "]\n";
        for (const Entry& e : s.entries)
            out += e.key + '=' + QuoteValue(e.value) + '\n';
    }
    return out;
}

BOOL CProfile::Save() {
    if (!m_bModified)
        return TRUE;
    // The folder of the file a symbolic link names is made, not the link's.
    std::filesystem::path target = m_strPath;
    char resolved[PATH_MAX];
    struct stat st;
    // lstat() looks at the link itself, where stat() would follow it and never report one. Only
    // the folder to create is taken from the resolved path; the save below is still given
    // m_strPath.
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(target.c_str(), resolved))
        target = resolved;
    if (!MakeFolders(target.parent_path()))
        return FALSE;
    const std::string text = Format();
    if (!SaveWholeFile(m_strPath, text.data(), text.size(), nullptr))
        return FALSE;
    // Cleared only after the write succeeded, so a failed save can be tried again.
    m_bModified = FALSE;
    return TRUE;
}

std::string CProfile::GetProfileString(const std::string& strSection, const std::string& strEntry,
                                       const std::string& strDefault) const {
    if (const Section* s = FindSection(strSection))
        for (const Entry& e : s->entries)
            if (SameName(e.key, strEntry))
                return e.value;
    return strDefault;
}

// Reads an optional sign and the digits after it, and ignores the rest: "12px" gives 12. An entry
// that is there but has no leading number gives 0, not the default.
int CProfile::GetProfileInt(const std::string& strSection, const std::string& strEntry,
                            int nDefault) const {
    const std::string none = "\n";  // no stored value can hold a line break
    std::string v = GetProfileString(strSection, strEntry, none);
    if (v == none)
        return nDefault;
    size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+'))
        negative = v[i++] == '-';
    long long n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; i++)
        if (n <= INT_MAX)
            n = n * 10 + (v[i] - '0');
    if (negative)
        n = -n;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return int(n);
}

BOOL CProfile::WriteProfileString(const std::string& strSection, const std::string& strEntry,
                                  const std::string& strValue) {
    // Checked before anything is touched, so a refused call adds no empty section.
    if (!ValidSectionName(strSection) || !ValidEntryName(strEntry) || HasLineBreak(strValue))
        return FALSE;
    Section* s = FindSection(strSection);
    if (!s) {
        m_sections.push_back({strSection, {}});
        s = &m_sections.back();
    }
    for (Entry& e : s->entries) {
        if (SameName(e.key, strEntry)) {
            // Writing the value already stored leaves m_bModified alone, so Save() has nothing to
            // write. The key keeps the spelling it was first stored with.
            if (e.value != strValue) {
                e.value = strValue;
                m_bModified = TRUE;
            }
            return TRUE;
        }
    }
    s->entries.push_back({strEntry, strValue});
    m_bModified = TRUE;
    return TRUE;
}

BOOL CProfile::WriteProfileInt(const std::string& strSection, const std::string& strEntry,
                               int nValue) {
    return WriteProfileString(strSection, strEntry, std::to_string(nValue));
}

void CProfile::DeleteProfileEntry(const std::string& strSection, const std::string& strEntry) {
    Section* s = FindSection(strSection);
    if (!s)
        return;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
        if (SameName(it->key, strEntry)) {
            s->entries.erase(it);
            m_bModified = TRUE;
            break;
        }
    }
    // Erasing an entry does not move the sections, so s still points into m_sections and its
    // distance from the start is its index.
    if (s->entries.empty())
        m_sections.erase(m_sections.begin() + (s - m_sections.data()));
}

// ---- CRecentFileList ----

CRecentFileList::CRecentFileList(int nSize, std::string strSection, std::string strEntryPrefix)
    : m_nSize(nSize), m_strSection(std::move(strSection)), m_strEntryPrefix(std::move(strEntryPrefix)) {}

const std::string& CRecentFileList::operator[](int nIndex) const {
    // The result is a reference, so an index out of range needs a string that outlives the call.
    static const std::string empty;
    if (nIndex < 0 || nIndex >= GetCount())
        return empty;
    return m_names[size_t(nIndex)];
}

void CRecentFileList::Add(const std::string& strPathName) {
    if (strPathName.empty() || HasLineBreak(strPathName) || m_nSize <= 0)
        return;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(strPathName, ec);
    if (ec)
        p = strPathName;
    // Settles "." and ".." by text alone, without following links: "/docs/old/../a.txt" becomes
    // "/docs/a.txt", so both spellings share one place in the list. The name is a copy made before
    // the list changes, so the argument may be a reference to one of its elements.
    std::string name = p.lexically_normal().string();
    // Taking out the old place first makes a reopened file move to the front instead of appearing
    // twice.
    for (auto it = m_names.begin(); it != m_names.end(); ++it) {
        if (*it == name) {
            m_names.erase(it);
            break;
        }
    }
    m_names.insert(m_names.begin(), name);
    if (GetCount() > m_nSize)
        m_names.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_names.erase(m_names.begin() + nIndex);
}

void CRecentFileList::ReadList(const CProfile& profile) {
    m_names.clear();
    for (int i = 0; i < m_nSize; i++) {
        // Entries are numbered from 1, as WriteList() writes them.
        std::string name = profile.GetProfileString(m_strSection, m_strEntryPrefix + std::to_string(i + 1));
        bool known = name.empty();
        for (const std::string& n : m_names)
            known = known || n == name;
        if (!known)  // gaps and repeats in a hand-edited file are dropped
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList(CProfile& profile) const {
    // Goes through all m_nSize places: with size 4 and two names, entries 1 and 2 are written and
    // 3 and 4 deleted, so names from a longer list do not return at the next ReadList().
    for (int i = 0; i < m_nSize; i++) {
        std::string entry = m_strEntryPrefix + std::to_string(i + 1);
        if (i < GetCount())
            profile.WriteProfileString(m_strSection, entry, m_names[size_t(i)]);
        else
            profile.DeleteProfileEntry(m_strSection, entry);
    }
}

std::string CRecentFileList::GetMenuText(int nIndex, const std::string& strCurDir,
                                         size_t nMaxLen) const {
    namespace fs = std::filesystem;
    const std::string& full = (*this)[nIndex];
    std::string file = fs::path(full).filename().string();
    std::string dir = fs::path(full).parent_path().string();
    std::string cur = strCurDir;
    // parent_path() gives a folder without a trailing slash, so "/docs/" must become "/docs" to
    // compare equal; the root keeps its only slash.
    while (cur.size() > 1 && cur.back() == '/')
        cur.pop_back();
    std::string name = full;
    if (!cur.empty() && fs::path(cur).lexically_normal().string() == dir) {
        name = file;
    } else {
        std::string home = HomeFolder();
        // The character after the home folder must be a slash, or "/home/user2/a" would count as
        // inside "/home/user". A home of "/" is not shortened.
        if (home != "/" && name.compare(0, home.size(), home) == 0 && name.size() > home.size() &&
            name[home.size()] == '/')
            name = std::string("~").append(name, home.size(), std::string::npos);
        // The length is measured before the number is put in front and '&' doubled, so the menu
        // text can be longer than nMaxLen.
        if (name.size() > nMaxLen)
            name = Abbreviate(name, file, nMaxLen);
    }
    std::string text = "&";
    text += std::to_string(nIndex + 1);
    text += ' ';
    for (char c : name) {
        text += c;
        if (c == '&')  // shown as itself, not as a mnemonic
            text += '&';
    }
    return text;
}

// ---- the standard settings ----

void LoadStdProfileSettings(const CProfile& profile, CRecentFileList& recentFiles,
                            int& nNumPreviewPages) {
    recentFiles.ReadList(profile);
    nNumPreviewPages = profile.GetProfileInt(PROFILE_SETTINGS, PROFILE_PREVIEW_PAGES, 0);
}

void SaveStdProfileSettings(CProfile& profile, const CRecentFileList& recentFiles,
                            int nNumPreviewPages) {
    recentFiles.WriteList(profile);
    // Zero is also what loading assumes when there is no entry, so it is not written.
    if (nNumPreviewPages != 0)
        profile.WriteProfileInt(PROFILE_SETTINGS, PROFILE_PREVIEW_PAGES, nNumPreviewPages);
}
