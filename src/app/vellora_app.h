// The application: the start-up sequence, the one document template binding
// the document, the main frame and the view, and the About command.
#pragma once
#include "framework/app.h"

class CVelloraApp : public CWinApp {
public:
    // No name of its own: the framework takes string AFX_IDS_APP_TITLE.
    CVelloraApp();

    // Grey dialogs, the standard settings with four recent files, the
    // single-document template, then a new document; then the unsaved texts
    // earlier sessions left are offered (app/recovery.h). The command line
    // is not examined.
    BOOL InitInstance() override;

    // Help > About: the About box, modal.
    void OnAppAbout();
};

// The one application object of the program (src/app/the_app.cpp).
extern CVelloraApp theApp;
