// Unsaved text kept through a crash: at start the editor offers the texts
// that earlier sessions left in the recovery folder, one by one, and from
// then on keeps its own document's unsaved text there
// (document/recovery_journal.h).
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CWinApp;

// Up to this many recovery files are offered one by one; more are offered
// in one box that lists them.
constexpr std::size_t RECOVERY_ONE_BY_ONE = 3;
// The most files that box names.
constexpr std::size_t RECOVERY_LIST_LINES = 12;

// Called once by the start-up, after the main window shows. Only the
// header of each recovery file that no running editor holds is read. For
// each: "Recover the unsaved text of %1 from %2?" with Recover (the
// default), Discard and Later. Recover reads the text and opens it as a
// modified document with its path and encoding (asking first whether to
// save the text there is, as Open does); Discard removes the file; Later
// keeps it for the next start. More than RECOVERY_ONE_BY_ONE files are
// offered in one box listing them (Recover Newest, Discard All, Later);
// those not recovered stay. A file that is damaged or truncated is ignored
// with a one-line notice on standard error and in the status bar and
// renamed <id>.damaged, so that it is read only once; another user's file,
// a link or anything but a regular file is ignored with the notice and left
// alone. A folder that cannot be made or belongs to someone else is refused
// the same way, and then no unsaved text is kept.
void RecoverUnsavedTexts(CWinApp* pApp);

// The prompt for one recovered text: %1 the path shown (or "untitled"),
// %2 the local time it was written.
std::string RecoveryPrompt(const std::string& strPath, long long tWritten);
// The text of the box for many files: (path, time written), oldest first.
std::string RecoveryListPrompt(const std::vector<std::pair<std::string, long long>>& texts);
