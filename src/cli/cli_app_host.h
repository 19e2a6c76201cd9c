// The application host of vellora-tool: the editor's message boxes (file
// errors reported by the document's file routines) become one error line on
// standard error; there is no wait cursor.
#pragma once
#include "framework/docview/app_host.h"

class CCliAppHost : public IAppHost {
public:
    // Writes the message as one line and answers IDOK.
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
};

// Messages the host has written so far (to tell a reported failure from a
// quiet one, such as a block that could not be allocated).
int CliHostReports();
