// The editor itself on the Qt backend: the application started as the
// program starts it, its real main window shown on the offscreen screen,
// and helpers that drive it with QTest events and the menu.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "app/vellora_app.h"
#include "document/vellora_doc.h"
#include "gui_support.h"

class CQtMainWindow;
class CQtViewWindow;
class CVelloraView;
class QAction;
class QMenu;

class QtAppTest : public QtBackendTest {
protected:
    QtAppTest();
    ~QtAppTest() override;

    // Start-up as AfxWinMain does it, without the loop; the window is up
    // and active, and the first idle pass has run.
    void Start();
    // What the loop does when the queue runs empty: pending events, then idle.
    void Idle();
    // Closes what is open and writes the settings, as the program's end does.
    void Finish();

    CQtMainWindow* Window() const;
    CQtViewWindow* ViewWindow() const;
    QWidget* ViewWidget() const;
    CVelloraView* View() const;
    CVelloraDoc* Doc() const;
    std::string DocText() const;
    QString Caption() const;
    // The status bar's pane as shown.
    QString Pane(int nIndex) const;

    // The menu item of the command, with its popup opened first (the update
    // handlers run), as the user sees it.
    QAction* MenuItem(UINT nID);
    // Chooses the menu item, then the idle pass.
    void Menu(UINT nID);
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Type(const QString& text);
    // Text committed by the input method.
    void Commit(const QString& text);
    // The next file prompt selects this file and accepts.
    void AnswerFilePrompt(const QString& path);
    // The next message box is answered with the button; its text is kept.
    void AnswerMessageBox(int nButton, QString* pText = nullptr);
    // The next message box with buttons of its own: the one with the text
    // pressed; *pText gets the box's text.
    void AnswerMessageBoxButton(const QString& button, QString* pText = nullptr);
    // Paints what is invalid until nothing is.
    void PaintAll();

    std::string Path(const std::string& name) const;
    QString ConfigFolder() const;
    QString IniPath() const;

    QTemporaryDir m_dir;
    std::unique_ptr<CVelloraApp> m_app;

private:
    std::optional<QByteArray> m_savedConfigHome;
    std::optional<QByteArray> m_savedStateHome;
    bool m_bFinished = false;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
