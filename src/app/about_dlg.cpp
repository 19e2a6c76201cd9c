/*
 * Ties the dialog class to its template by resource id alone.
 */
#include "app/about_dlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
