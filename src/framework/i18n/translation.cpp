/*
 * Looks texts up in the catalogue held by the framework context and falls back to the English
 * text. The context holds a pointer to the catalogue but its own copy of the language name.
 */
#include "framework/i18n/translation.h"

#include <cstring>

#include "framework/base/context.h"

// The result may be pszText itself or point into it, so it lasts no longer than that text.
const char* AfxTr(const char* pszText) {
    if (!pszText)
        return pszText;
    if (const CMessageCatalogue* pCatalogue = AfxGetContext().m_pCatalogue)
        if (const char* psz = pCatalogue->Find(pszText))
            return psz;
    // "menu\004Open" without a translation shows as "Open".
    const char* pszContextEnd = std::strchr(pszText, '\004');
    return pszContextEnd ? pszContextEnd + 1 : pszText;
}

std::string AfxTr(const std::string& strText) {
    if (const CMessageCatalogue* pCatalogue = AfxGetContext().m_pCatalogue)
        if (const char* psz = pCatalogue->Find(strText))
            return psz;
    std::string::size_type contextEnd = strText.find('\004');
    return contextEnd == std::string::npos ? strText : strText.substr(contextEnd + 1);
}

void AfxSetCatalogue(const CMessageCatalogue* pCatalogue, const char* pszLanguage) {
    CFrameworkContext& context = AfxGetContext();
    context.m_pCatalogue = pCatalogue;
    context.m_szLanguage[0] = '\0';
    // A name that does not fit is left empty, not cut.
    if (pCatalogue && pszLanguage && std::strlen(pszLanguage) < sizeof context.m_szLanguage)
        std::strcpy(context.m_szLanguage, pszLanguage);
}

const char* AfxGetCatalogueLanguage() { return AfxGetContext().m_szLanguage; }
