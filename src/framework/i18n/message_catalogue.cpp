#include "framework/i18n/message_catalogue.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr std::uint32_t MO_MAGIC = 0x950412de;

// A 32-bit word of the file in the byte order its magic number gives.
bool Word(std::string_view bytes, size_t at, bool bSwap, std::uint32_t& value) {
    if (at > bytes.size() || bytes.size() - at < 4)
        return false;
    auto b = [&](size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
    value = bSwap ? (b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) : (b(3) << 24 | b(2) << 16 | b(1) << 8 | b(0));
    return true;
}

// The string of table entry i: a length and an offset, the bytes in range.
bool String(std::string_view bytes, std::uint32_t table, std::uint32_t i, bool bSwap, std::string_view& s) {
    std::uint32_t len = 0, off = 0;
    size_t at = size_t(table) + size_t(i) * 8;
    if (!Word(bytes, at, bSwap, len) || !Word(bytes, at + 4, bSwap, off))
        return false;
    if (off > bytes.size() || bytes.size() - off < len)
        return false;
    s = bytes.substr(off, len);
    return true;
}

}  // namespace

bool CMessageCatalogue::Parse(std::string_view bytes) {
    m_entries.clear();
    std::uint32_t magic = 0;
    if (!Word(bytes, 0, false, magic))
        return false;
    bool bSwap = magic != MO_MAGIC;
    std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
    if (!Word(bytes, 0, bSwap, magic) || magic != MO_MAGIC || !Word(bytes, 4, bSwap, revision) ||
        (revision >> 16) > 1 || !Word(bytes, 8, bSwap, count) || !Word(bytes, 12, bSwap, originals) ||
        !Word(bytes, 16, bSwap, translations))
        return false;
    std::unordered_map<std::string, std::string> entries;
    for (std::uint32_t i = 0; i < count; i++) {
        std::string_view key, text;
        if (!String(bytes, originals, i, bSwap, key) || !String(bytes, translations, i, bSwap, text))
            return false;
        // A plural entry holds its forms after NULs: the first form serves.
        key = key.substr(0, key.find('\0'));
        text = text.substr(0, text.find('\0'));
        if (key.empty() || text.empty())
            continue;
        entries.emplace(key, text);
    }
    m_entries = std::move(entries);
    return true;
}

bool CMessageCatalogue::Load(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        m_entries.clear();
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes);
}

const char* CMessageCatalogue::Find(std::string_view key) const {
    auto it = m_entries.find(std::string(key));
    return it == m_entries.end() ? nullptr : it->second.c_str();
}
