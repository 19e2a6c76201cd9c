/*
 * Passes font and file prompts to the dialog host, refusing a font request that has no lpLogFont.
 */
#include "framework/common_dialogs.h"

#include "framework/dialog_host.h"

BOOL ChooseFont(CHOOSEFONT* pcf) {
    if (!pcf || !pcf->lpLogFont)
        return FALSE;
    return AfxGetDialogHost()->ChooseFont(pcf) ? TRUE : FALSE;
}

BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                      BOOL bOpenFileDialog) {
    // The host edits a copy, so a cancelled prompt leaves fileName unchanged.
    std::string name = fileName;
    if (!AfxGetDialogHost()->DoPromptFileName(name, title, dwFlags, bOpenFileDialog))
        return FALSE;
    fileName = name;
    return TRUE;
}
