/*
 * Keeps the pointer to the installed resource tables in the framework context and gives readers an
 * empty set when there is none, so they need no null test.
 */
#include "framework/docview/resources.h"

#include "framework/base/context.h"

namespace {
constinit const AFX_RESOURCES kNone{};
}  // namespace

void AfxSetResources(const AFX_RESOURCES* pResources) {
    AfxGetContext().m_pResources = pResources;
    // Switched together with the tables, so nullptr removes both.
    AfxSetStringSource(pResources ? pResources->pfnString : nullptr);
}

const AFX_RESOURCES& AfxGetResources() {
    const AFX_RESOURCES* pResources = AfxGetContext().m_pResources;
    return pResources ? *pResources : kNone;
}

const DIALOGTEMPLATE* AfxFindDialogTemplate(UINT nIDTemplate) {
    // The first template with the id wins; the result points into the installed table.
    for (const DIALOGTEMPLATE& d : AfxGetResources().dialogs)
        if (d.nID == nIDTemplate)
            return &d;
    return nullptr;
}
