/*
 * Keeps one pointer to the application's tables, not a copy, and answers with an empty set while
 * it is null, so lookups need no null check.
 */
#include "framework/resources.h"

namespace {
constinit const AFX_RESOURCES kNone{};
constinit const AFX_RESOURCES* g_pResources = nullptr;
}  // namespace

void AfxSetResources(const AFX_RESOURCES* pResources) {
    g_pResources = pResources;
    AfxSetStringSource(pResources ? pResources->pfnString : nullptr);
}

const AFX_RESOURCES& AfxGetResources() { return g_pResources ? *g_pResources : kNone; }

const DIALOGTEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate) {
    // The first match wins if an id occurs twice.
    for (const DIALOGTEMPLATE& d : AfxGetResources().dialogs)
        if (d.nID == nIDTemplate)
            return &d;
    return nullptr;
}
