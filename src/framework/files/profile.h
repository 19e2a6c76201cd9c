// The settings kept between runs: a private profile file of sections and
// keys (vellora.ini in the user's configuration folder), read at start and
// written at exit, and the recent-file list kept in it.
#pragma once
#include <string>
#include <vector>

#include "framework/base/types.h"

// $XDG_CONFIG_HOME/vellora.ini; ~/.config/vellora.ini when XDG_CONFIG_HOME
// is unset, empty or not an absolute path.
std::string GetProfilePath();

class CProfile {
public:
    explicit CProfile(std::string strPath = GetProfilePath());

    const std::string& GetPath() const { return m_strPath; }

    // Reads the file, replacing what is held, in time linear in its size. A
    // file that is missing, unreadable, not a regular file (a FIFO, a
    // device), larger than 1 MiB or not text (it holds a NUL) gives no
    // settings, at once.
    void Load();

    // Writes the settings if they changed since Load or the last Save, by the
    // rules of CSaveFile: the old file is replaced whole or stays as it was,
    // a symbolic link is followed, a device (a link to /dev/null) is written
    // in place and stays a device. Creates the folder if missing. FALSE when
    // the file could not be written.
    BOOL Save();

    BOOL IsModified() const { return m_bModified; }

    // Section and key names compare without regard to ASCII case.
    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault = "") const;
    // The value's leading integer (optional sign, decimal digits), 0 when it
    // has none; nDefault when the key is missing.
    int GetProfileInt(const std::string& strSection, const std::string& strEntry,
                      int nDefault) const;

    // FALSE, changing nothing, for a value with a line break or NUL (the file
    // could not hold it) or a section or key name the file could not hold.
    BOOL WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue);
    BOOL WriteProfileInt(const std::string& strSection, const std::string& strEntry, int nValue);
    // Removes the key; removes its section when that becomes empty.
    void DeleteProfileEntry(const std::string& strSection, const std::string& strEntry);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* FindSection(const std::string& strSection);
    const Section* FindSection(const std::string& strSection) const;
    std::string Format() const;

    std::string m_strPath;
    std::vector<Section> m_sections;
    BOOL m_bModified = FALSE;
};

// The most recently used documents, most recent first, kept in the profile as
// "File1".."FileN" of its section. Names are absolute paths; a name whose file
// has gone stays in the list until opening it fails and the caller removes it.
class CRecentFileList {
public:
    explicit CRecentFileList(int nSize = 4, std::string strSection = "Recent File List",
                             std::string strEntryPrefix = "File");

    int GetSize() const { return m_nSize; }
    // Names held; they fill the list from the front.
    int GetCount() const { return int(m_names.size()); }
    // The name at nIndex, empty past the names held.
    std::string operator[](int nIndex) const;

    // Puts the name first: a name already in the list moves to the front,
    // otherwise the last name drops off a full list. A relative name is made
    // absolute. A name with a line break is not kept (the profile cannot hold it).
    void Add(const std::string& strPathName);
    void Remove(int nIndex);

    void ReadList(const CProfile& profile);
    void WriteList(CProfile& profile) const;

    // The menu text of entry nIndex: "&1 " and the name, shortened to the file
    // name when it lies in strCurDir, otherwise with the home folder as "~" and
    // middle folders left out ("...") past nMaxLen characters; "&" doubled.
    std::string GetMenuText(int nIndex, const std::string& strCurDir,
                            size_t nMaxLen = 30) const;

private:
    int m_nSize;
    std::string m_strSection;
    std::string m_strEntryPrefix;
    std::vector<std::string> m_names;
};

// The framework's standard settings: the recent-file list, and the number of
// pages print preview shows (0 until the user has chosen, shown as one page).
constexpr const char* PROFILE_SETTINGS = "Settings";
constexpr const char* PROFILE_PREVIEW_PAGES = "PreviewPages";

void LoadStdProfileSettings(const CProfile& profile, CRecentFileList& recentFiles,
                            int& nNumPreviewPages);
// Writes the list, and the preview page count only when it is not 0.
void SaveStdProfileSettings(CProfile& profile, const CRecentFileList& recentFiles,
                            int nNumPreviewPages);
