/*
 * Forwards the font chooser and the file prompt to the dialog host; the file prompt hands its
 * results back only after the host reports success.
 */
#include "framework/docview/common_dialogs.h"

#include "framework/docview/dialog_host.h"

BOOL ChooseFont(CHOOSEFONT* pcf) {
    if (!pcf || !pcf->lpLogFont)
        return FALSE;
    return AfxGetDialogHost()->ChooseFont(pcf) ? TRUE : FALSE;
}

BOOL DoPromptFileName(std::string& fileName, const std::string& title, DWORD dwFlags,
                      BOOL bOpenFileDialog, CFilePromptChoice* pChoice) {
    std::string name = fileName;
    CFilePromptChoice choice;
    if (pChoice)
        choice = *pChoice;
    if (!AfxGetDialogHost()->DoPromptFileName(name, title, dwFlags, bOpenFileDialog,
                                              pChoice ? &choice : nullptr))
        return FALSE;
    fileName = name;
    // An index outside the list, such as 3 with 3 items, leaves the caller's choice as it was.
    if (pChoice && choice.nChosen >= 0 && choice.nChosen < int(choice.items.size()))
        pChoice->nChosen = choice.nChosen;
    return TRUE;
}
