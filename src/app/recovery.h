// Unsaved text kept through a crash: at start the editor offers the texts
// that earlier sessions left in the recovery folder, one by one, and from
// then on keeps its own document's unsaved text there
// (document/recovery_journal.h).
#pragma once
#include <string>

class CWinApp;

// Called once by the start-up, after the main window shows. For every
// recovery file that no running editor holds: "Recover the unsaved text of
// %1 from %2?" with Recover (the default), Discard and Later. Recover opens
// the text as a modified document with its path and encoding (asking first
// whether to save the text there is, as Open does); Discard removes the
// file; Later keeps it for the next start. A file that is damaged,
// truncated, another user's or not a regular file is ignored with a
// one-line notice on standard error and in the status bar. A folder that
// cannot be made or belongs to someone else is refused the same way, and
// then no unsaved text is kept.
void RecoverUnsavedTexts(CWinApp* pApp);

// The prompt for one recovered text: %1 the path shown (or "untitled"),
// %2 the local time it was written.
std::string RecoveryPrompt(const std::string& strPath, long long tWritten);
