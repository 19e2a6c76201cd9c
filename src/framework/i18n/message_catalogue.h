// A message catalogue: the translations of one language, read from a GNU
// gettext .mo file (the form msgfmt writes). The English text is the key;
// a text with a context is keyed "context\004text", as gettext keys it.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

class CMessageCatalogue {
public:
    // Reads the catalogue from the bytes of a .mo file; false (and an empty
    // catalogue) when they are not one. Entries with an empty translation and
    // the header entry are left out: the English text stands for them.
    bool Parse(std::string_view bytes);
    // Parse() of the file's bytes; false when it cannot be read or parsed.
    bool Load(const std::string& strPath);

    // The translation of the key, or null when the catalogue has none. The
    // pointer stays valid as long as the catalogue.
    const char* Find(std::string_view key) const;
    size_t GetCount() const { return m_entries.size(); }
    // Every key with its translation, for the checks a catalogue must pass.
    const std::unordered_map<std::string, std::string>& GetEntries() const { return m_entries; }

private:
    std::unordered_map<std::string, std::string> m_entries;
};
