/*
 * Finds a text by id, first in the application's table and then among the framework's own, and
 * translates it on the way out. The table function is kept in the framework context, so a later
 * AfxSetStringSource() replaces it for the next lookup.
 */
#include "framework/i18n/string_table.h"

#include "framework/base/afx_ids.h"
#include "framework/base/context.h"
#include "framework/i18n/translation.h"

namespace {

// The framework's own texts for its standard strings, used when the
// application's table has none.
LPCSTR FrameworkString(UINT nID) {
    // These stay English here; AfxLoadString() translates them.
    switch (nID) {
    case afx::AFX_IDS_APP_TITLE: return N_("Vellora Windows Application");
    case afx::AFX_IDS_IDLEMESSAGE: return N_("Ready");
    case afx::AFX_IDS_OPENFILE: return N_("File Open");
    case afx::AFX_IDS_SAVEFILE: return N_("File Save As");
    case afx::AFX_IDS_ALLFILTER: return N_("All Files (*.*)");
    case afx::AFX_IDP_FAILED_TO_CREATE_DOC: return N_("Failed to create empty document.");
    case afx::AFX_IDP_ASK_TO_SAVE: return N_("Save Changes to %1?");
    default: return nullptr;
    }
}

}  // namespace

void AfxSetStringSource(AFX_STRING_SOURCE pfnSource) { AfxGetContext().m_pfnStrings = pfnSource; }

std::string AfxLoadString(UINT nID) {
    const AFX_STRING_SOURCE pfnStrings = AfxGetContext().m_pfnStrings;
    // Only a null pointer leads on to the framework's text.
    LPCSTR psz = pfnStrings ? pfnStrings(nID) : nullptr;
    if (!psz)
        psz = FrameworkString(nID);
    return psz ? AfxTr(psz) : "";
}
