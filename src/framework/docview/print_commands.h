// The framework's handlers of File > Print and File > Print Preview. A view
// enters them in its command table:
//     OnCommand(ID_FILE_PRINT, [this] { AfxOnFilePrint(this); });
//     OnCommand(ID_FILE_PRINT_PREVIEW, [this] { AfxOnFilePrintPreview(this); });
#pragma once

class CView;

// Prints the view on the application's platform.
void AfxOnFilePrint(CView* pView);
// Shows the view's pages in the platform's print preview.
void AfxOnFilePrintPreview(CView* pView);
