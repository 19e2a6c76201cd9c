// Running the backend's modal dialogs: every one of them (template dialogs,
// message boxes, the font, file and print dialogs, print preview) goes
// through RunModal, which gives it the program's dialog colours and its
// owner, and lets a test script act in it once it is up.
#pragma once
#include <QDialog>
#include <functional>

// The window that owns the dialogs: the main window once there is one.
QWidget* QtDialogOwner();
void SetQtDialogOwner(QWidget* pOwner);

// Grey dialogs with black text, as the application asked (the palette is
// left alone when there is no application).
void ApplyDialogColors(QWidget* pDialog);

// Shows the dialog modally; its result.
int RunModal(QDialog& dialog);

// Test scripting: each dialog that RunModal shows takes the next action of
// the queue, which runs inside the dialog's own event loop (the action
// accepts, rejects or fills the dialog). With the queue empty a dialog runs
// as usual, or is rejected at once while SetRejectUnscripted is on, so that
// a test can never hang on one.
namespace QtDialogScript {
void Push(std::function<void(QDialog*)> action);
void Clear();
int Pending();
void SetRejectUnscripted(bool bOn);
// Every dialog shown, by its window title, in order.
const QStringList& Shown();
}  // namespace QtDialogScript
