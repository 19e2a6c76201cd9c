/*
 * Looks a text up in the installed catalogue and falls back to the text itself, less any context
 * prefix.
 */
#include "framework/translation.h"

#include <cstring>

namespace {

// Plain values, set at start: nothing to destroy at exit.
constinit const CMessageCatalogue* g_pCatalogue = nullptr;
constinit char g_szLanguage[32] = {};

}  // namespace

const char* AfxTr(const char* pszText) {
    if (!pszText)
        return pszText;
    if (g_pCatalogue)
        if (const char* psz = g_pCatalogue->Find(pszText))
            return psz;
    // A key may carry a context ahead of a \004 byte, which serves the lookup alone: untranslated,
    // "menu\004Open" comes back as "Open".
    const char* pszContextEnd = std::strchr(pszText, '\004');
    return pszContextEnd ? pszContextEnd + 1 : pszText;
}

std::string AfxTr(const std::string& strText) {
    if (g_pCatalogue)
        if (const char* psz = g_pCatalogue->Find(strText))
            return psz;
    std::string::size_type contextEnd = strText.find('\004');
    return contextEnd == std::string::npos ? strText : strText.substr(contextEnd + 1);
}

void AfxSetCatalogue(const CMessageCatalogue* pCatalogue, const char* pszLanguage) {
    g_pCatalogue = pCatalogue;
    g_szLanguage[0] = '\0';
    // A name of 32 characters or more would not fit with its NUL; it is dropped whole, leaving the
    // empty string set above.
    if (pCatalogue && pszLanguage && std::strlen(pszLanguage) < sizeof g_szLanguage)
        std::strcpy(g_szLanguage, pszLanguage);
}

const char* AfxGetCatalogueLanguage() { return g_szLanguage; }
