/*
 * Reads a small settings file into sections of key and value pairs, answers and changes them in
 * memory, and writes the whole text back when something has changed. Load fills the sections, the
 * Get methods scan them, and the write and delete methods edit them and raise the modified flag
 * that Save checks. Names and values are checked before they are stored, so that what Format
 * writes reads back the same. The recent-file list holds its own vector of paths and meets the
 * profile only in ReadList and WriteList, so a changed list reaches the disk only after WriteList
 * and then Save.
 */
#include "framework/files/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "framework/files/save_file.h"

namespace {

// Folds only A to Z, whatever the locale, and compares the other bytes exactly, so accented
// letters in UTF-8 keep their case. FoldCase must fold the same letters, or Load and the later
// lookups would disagree on which names are equal.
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

// The result points into the caller's characters and must not outlive them.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The name as SameName compares it.
std::string FoldCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return s;
}

// No settings file of this program comes near this size; a larger one is
// not read at all.
constexpr size_t MAX_SETTINGS_SIZE = size_t(1) << 20;

// The whole settings file when it is a regular file of at most
// MAX_SETTINGS_SIZE bytes holding text (no NUL, which no setting can hold).
// Anything else (missing, a folder, a FIFO, a device such as /dev/zero, too
// large, binary) gives FALSE at once: opening does not wait for a FIFO's
// writer, and no more than the limit is ever read.
bool ReadSettingsFile(const std::string& path, std::string& data) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    // The check is made on the open descriptor, not the path, so it concerns the very file that is
    // read below.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
              size_t(st.st_size) <= MAX_SETTINGS_SIZE;
    data.clear();
    if (ok) {
        // One byte past the limit tells a file that grew since fstat.
        data.resize(MAX_SETTINGS_SIZE + 1);
        size_t got = 0;
        while (got < data.size()) {
            ssize_t n = read(fd, &data[got], data.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            // Only a clean end of file counts as success; after a read error the part already read
            // is thrown away.
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += size_t(n);
        }
        data.resize(got);
        // A file of exactly 1048576 bytes passes; one byte more fills the buffer and is refused.
        ok = ok && got <= MAX_SETTINGS_SIZE && data.find('\0') == std::string::npos;
    }
    close(fd);
    if (!ok)
        data.clear();
    return ok;
}

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

// The length 3 is needed: without it the string would end before its NUL and that byte would go
// unchecked.
bool HasLineBreak(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Load ends a section name at the first ']' and trims it, so "a]b" would come back as "a"; such
// names are refused here.
bool ValidSectionName(const std::string& s) {
    return !s.empty() && !HasLineBreak(s) && s.find(']') == std::string::npos && Trim(s) == s;
}

// Load would split the key at its first '=', and would take a line starting with '[' or ';' for a
// section or a comment.
bool ValidEntryName(const std::string& s) {
    return !s.empty() && !HasLineBreak(s) && s.find('=') == std::string::npos && Trim(s) == s &&
           s[0] != '[' && s[0] != ';';
}

// A value that reading would change (blanks at its ends, or quotes round it)
// is written inside quotes, which reading takes off again.
std::string QuoteValue(const std::string& v) {
    // A value already in quotes gets a second pair, since UnquoteValue takes off just one: "a" is
    // stored as ""a"" and comes back with its own quotes. A lone quote mark is shorter than two
    // characters and passes both ways unchanged.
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
    // Parents are made first, by recursion that ends at a folder that exists or at an empty path.
    // EEXIST counts as success, so a folder made by another process between the check and mkdir
    // does no harm.
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec))
        return true;
    if (!MakeFolders(dir.parent_path()))
        return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// "/home/.../letters/brief.txt": the first folder, "...", and as many of the
// last parts as fit in nMaxLen; the file name alone when nothing else fits.
std::string Abbreviate(const std::string& name, const std::string& file, size_t nMaxLen) {
    // The search starts past a leading '/', so the first folder is "/home" in an absolute path and
    // "~" in a shortened one.
    size_t firstEnd = name.find('/', name[0] == '/' ? 1 : 0);
    size_t cut = name.rfind('/');
    // With no folder between the first one and the file there is nothing to leave out:
    // "~/brief.txt" gives "brief.txt".
    if (firstEnd == std::string::npos || cut <= firstEnd)
        return file;
    std::string head = name.substr(0, firstEnd) + "/...";
    // Takes in one more folder from the right while the text still fits. For
    // "/data/old/work/letters/brief.txt" and 30, the head "/data/..." has 9 characters;
    // "/letters/brief.txt" makes 27 and is taken, "/work" would make 32 and ends the loop.
    while (true) {
        size_t prev = name.rfind('/', cut - 1);
        if (prev == std::string::npos || prev <= firstEnd ||
            head.size() + (name.size() - prev) > nMaxLen)
            break;
        cut = prev;
    }
    std::string shortName = head + name.substr(cut);
    // The loop measures only the folders it adds, so the head and a long file name alone may still
    // be too long.
    return shortName.size() <= nMaxLen ? shortName : file;
}

}  // namespace

std::string GetProfilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path dir;
    if (xdg && xdg[0] == '/')
        dir = xdg;
    else
        dir = std::filesystem::path(HomeFolder()) / ".config";
    return (dir / "vellora.ini").string();
}

// ---- CProfile ----

CProfile::CProfile(std::string strPath) : m_strPath(std::move(strPath)) {}

// The pointer leads into m_sections and is good only until a section is added or erased.
CProfile::Section* CProfile::FindSection(const std::string& strSection) {
    for (Section& s : m_sections)
        if (SameName(s.name, strSection))
            return &s;
    return nullptr;
}

const CProfile::Section* CProfile::FindSection(const std::string& strSection) const {
    return const_cast<CProfile*>(this)->FindSection(strSection);
}

void CProfile::Load() {
    // Cleared before reading, so a failed read leaves an empty, unmodified profile, which Save
    // does not write.
    m_sections.clear();
    m_bModified = FALSE;
    std::string data;
    if (!ReadSettingsFile(m_strPath, data))
        return;
    // Names are looked up through these indexes while reading, so that a file
    // of many entries reads in time linear in its size.
    std::unordered_map<std::string, size_t> sectionIndex;
    // Runs parallel to m_sections: both grow together, and current indexes both.
    std::vector<std::unordered_set<std::string>> keysSeen;
    // SIZE_MAX means that no section has begun; entries before the first header are dropped.
    size_t current = SIZE_MAX;
    std::string_view rest(data);
    // A UTF-8 byte order mark would otherwise hide the '[' of a header on the first line.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string_view t = TrimView(line);
        // Comment lines are not kept, so a later Save writes the file without them.
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            // A header without ']' is ignored and leaves current alone, so the entries after it
            // join the section before it.
            if (close == std::string_view::npos)
                continue;
            std::string name(TrimView(t.substr(1, close - 1)));
            // A repeated header, in any case, adds to the first section of that name, which keeps
            // its first spelling.
            auto [it, added] = sectionIndex.emplace(FoldCase(name), m_sections.size());
            if (added) {
                m_sections.push_back({name, {}});
                keysSeen.emplace_back();
            }
            current = it->second;
            continue;
        }
        // Only the first '=' divides the line; a value may hold more of them.
        size_t eq = t.find('=');
        if (current == SIZE_MAX || eq == std::string_view::npos)
            continue;
        std::string key(TrimView(t.substr(0, eq)));
        if (key.empty())
            continue;
        if (keysSeen[current].insert(FoldCase(key)).second)  // the first of two equal keys counts
            m_sections[current].entries.push_back(
                {key, UnquoteValue(std::string(TrimView(t.substr(eq + 1))))});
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
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(target.c_str(), resolved))
        target = resolved;
    if (!MakeFolders(target.parent_path()))
        return FALSE;
    const std::string text = Format();
    // Given the link's own path, not target: SaveWholeFile follows links itself.
    if (!SaveWholeFile(m_strPath, text.data(), text.size(), nullptr))
        return FALSE;
    // Cleared only after success, so that a failed Save can be tried again.
    m_bModified = FALSE;
    return TRUE;
}

// A key stored with an empty value gives the empty string; the default is for a missing key or
// section.
std::string CProfile::GetProfileString(const std::string& strSection, const std::string& strEntry,
                                       const std::string& strDefault) const {
    if (const Section* s = FindSection(strSection))
        for (const Entry& e : s->entries)
            if (SameName(e.key, strEntry))
                return e.value;
    return strDefault;
}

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
    // Digits are still passed over but no longer added once n is above INT_MAX, so n cannot
    // overflow. "99999999999" stops at 9999999999 and gives INT_MAX; "-12abc" gives -12.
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
    // Checked before the section is looked up, so a refused write leaves no new empty section
    // behind.
    if (!ValidSectionName(strSection) || !ValidEntryName(strEntry) || HasLineBreak(strValue))
        return FALSE;
    Section* s = FindSection(strSection);
    if (!s) {
        m_sections.push_back({strSection, {}});
        // Taken after push_back, which may move the sections.
        s = &m_sections.back();
    }
    for (Entry& e : s->entries) {
        if (SameName(e.key, strEntry)) {
            // Writing the same value again does not mark the profile modified, which spares Save a
            // needless rewrite.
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
            // The erase has invalidated the iterator, so the loop must end here; keys are unique
            // within a section, so no second match is left.
            break;
        }
    }
    // The pointer's distance from the start of the vector is the section's index.
    if (s->entries.empty())
        m_sections.erase(m_sections.begin() + (s - m_sections.data()));
}

// ---- CRecentFileList ----

CRecentFileList::CRecentFileList(int nSize, std::string strSection, std::string strEntryPrefix)
    : m_nSize(nSize), m_strSection(std::move(strSection)), m_strEntryPrefix(std::move(strEntryPrefix)) {}

std::string CRecentFileList::operator[](int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount())
        return std::string();
    return m_names[size_t(nIndex)];
}

void CRecentFileList::Add(const std::string& strPathName) {
    if (strPathName.empty() || HasLineBreak(strPathName) || m_nSize <= 0)
        return;
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(strPathName, ec);
    if (ec)
        p = strPathName;
    // Works on the text alone: "/a/./b/../c.txt" becomes "/a/c.txt", and links are not resolved.
    // It lets different spellings of a path match in the search below.
    std::string name = p.lexically_normal().string();
    for (auto it = m_names.begin(); it != m_names.end(); ++it) {
        if (*it == name) {
            m_names.erase(it);
            break;
        }
    }
    m_names.insert(m_names.begin(), name);
    // The new name goes in before the cut, so the oldest name is the one that drops off.
    if (GetCount() > m_nSize)
        m_names.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex >= 0 && nIndex < GetCount())
        m_names.erase(m_names.begin() + nIndex);
}

void CRecentFileList::ReadList(const CProfile& profile) {
    m_names.clear();
    // Entries are numbered from 1, the vector from 0.
    for (int i = 0; i < m_nSize; i++) {
        std::string name = profile.GetProfileString(m_strSection, m_strEntryPrefix + std::to_string(i + 1));
        // No file has a name of PATH_MAX bytes or more: such an entry is junk.
        bool known = name.empty() || name.size() >= PATH_MAX;
        for (const std::string& n : m_names)
            known = known || n == name;
        if (!known)  // gaps and repeats in a hand-edited file are dropped
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList(CProfile& profile) const {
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
    // The operator returns a string by value; binding it to a const reference keeps it alive to
    // the end of the method.
    const std::string& full = (*this)[nIndex];
    std::string file = fs::path(full).filename().string();
    std::string dir = fs::path(full).parent_path().string();
    std::string cur = strCurDir;
    // parent_path gives no trailing '/', so it is taken off here for the comparison; the root "/"
    // stays.
    while (cur.size() > 1 && cur.back() == '/')
        cur.pop_back();
    std::string name = full;
    if (!cur.empty() && fs::path(cur).lexically_normal().string() == dir) {
        name = file;
    } else {
        std::string home = HomeFolder();
        // The '/' after the home folder is required, so that "/home/ab/x" is not shortened for the
        // home "/home/a".
        if (home != "/" && name.compare(0, home.size(), home) == 0 && name.size() > home.size() &&
            name[home.size()] == '/')
            name = std::string("~").append(name, home.size(), std::string::npos);
        if (name.size() > nMaxLen)
            name = Abbreviate(name, file, nMaxLen);
    }
    std::string text = "&";
    text += std::to_string(nIndex + 1);
    text += ' ';
    // "R&D.txt" at index 0 becomes "&1 R&&D.txt". The number and the doubled marks come on top of
    // nMaxLen.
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
    // With 0 a page count already in the profile stays as it is.
    if (nNumPreviewPages != 0)
        profile.WriteProfileInt(PROFILE_SETTINGS, PROFILE_PREVIEW_PAGES, nNumPreviewPages);
}
