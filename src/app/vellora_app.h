// The application: the start-up sequence, the one document template binding
// the document, the main frame and the view, and the About command.
#pragma once
#include <string>

#include "framework/docview/app.h"

class CVelloraApp : public CWinApp {
public:
    // No name of its own: the framework takes string AFX_IDS_APP_TITLE.
    CVelloraApp();

    // Grey dialogs, the standard settings with four recent files, the
    // single-document template, then the startup file or a new document;
    // then the unsaved texts earlier sessions left are offered
    // (app/recovery.h).
    BOOL InitInstance() override;

    // The file named on the command line, opened by InitInstance as File
    // Open opens it; a name that does not exist yet gives an empty document
    // of that name. A file that fails to open (reported as File Open
    // reports it) leaves an untitled document. Empty: untitled.
    void SetStartupFile(const std::string& strPath) { m_strStartupFile = strPath; }

    // Help > About: the About box, modal.
    void OnAppAbout();

private:
    void OpenStartupFile();

    std::string m_strStartupFile;
};

// The one application object of the program (src/app/the_app.cpp).
extern CVelloraApp theApp;
