// The stock Qt editor the end-to-end benchmark compares the editor with: a
// QPlainTextEdit in a QMainWindow that has what the editor's main window has
// (a menu bar of six menus, a toolbar of eight buttons in three groups, a
// status bar of a message and five panes), at the editor's default size and
// in its default font, so that both windows paint and flush the same area.
//
//     vellora_bench_e2e_stock [--key-sleep-ms N] [FILE]
//
// The file is shown as Latin-1, one character a byte: no decoding of its
// own, as a 20-line program would do it. --key-sleep-ms sleeps that long in
// every key press before the editor sees it: the benchmark's calibration.
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

class CSleepyEdit : public QPlainTextEdit {
public:
    explicit CSleepyEdit(int nSleepMs) : m_nSleepMs(nSleepMs) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (m_nSleepMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_nSleepMs));
        QPlainTextEdit::keyPressEvent(e);
    }

private:
    int m_nSleepMs;
};

void AddMenus(QMenuBar* pBar) {
    const char* const menus[][6] = {
        {"&File", "&New", "&Open...", "&Save", "Save &As...", "E&xit"},
        {"&Edit", "&Undo", "Cu&t", "&Copy", "&Paste", "&Find..."},
        {"&View", "&Toolbar", "&Status Bar", nullptr, nullptr, nullptr},
        {"&Tools", "&Insert CR/LF", "&Delete CR/LF", nullptr, nullptr, nullptr},
        {"&Options", "&Wrap Text", "&Font...", nullptr, nullptr, nullptr},
        {"&Help", "&About...", nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& m : menus) {
        QMenu* pMenu = pBar->addMenu(QString::fromLatin1(m[0]));
        for (int i = 1; i < 6 && m[i]; ++i)
            pMenu->addAction(QString::fromLatin1(m[i]));
    }
}

void AddToolBar(QMainWindow* pWindow) {
    QToolBar* pBar = pWindow->addToolBar(QStringLiteral("Standard"));
    pBar->setMovable(false);
    QStyle* s = pWindow->style();
    const QStyle::StandardPixmap groups[][3] = {
        {QStyle::SP_FileIcon, QStyle::SP_DirOpenIcon, QStyle::SP_DialogSaveButton},
        {QStyle::SP_DialogDiscardButton, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView},
        {QStyle::SP_ComputerIcon, QStyle::SP_MessageBoxQuestion, QStyle::SP_CustomBase},
    };
    for (const auto& g : groups) {
        for (QStyle::StandardPixmap p : g)
            if (p != QStyle::SP_CustomBase)
                pBar->addAction(s->standardIcon(p), QString());
        pBar->addSeparator();
    }
}

void AddStatusBar(QMainWindow* pWindow) {
    QStatusBar* pBar = pWindow->statusBar();
    pBar->showMessage(QStringLiteral("Ready"));
    for (const char* pane : {"CAP", "NUM", "SCRL", "Ln 1", "Western"})
        pBar->addPermanentWidget(new QLabel(QString::fromLatin1(pane)));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int nSleepMs = 0;
    const char* pFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key-sleep-ms") == 0 && i + 1 < argc)
            nSleepMs = std::atoi(argv[++i]);
        else
            pFile = argv[i];
    }
    QMainWindow window;
    AddMenus(window.menuBar());
    AddToolBar(&window);
    AddStatusBar(&window);
    auto* pEdit = new CSleepyEdit(nSleepMs);
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setPixelSize(16);
    pEdit->setFont(font);
    window.setCentralWidget(pEdit);
    if (pFile) {
        QFile f(QString::fromLocal8Bit(pFile));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", pFile);
            return 1;
        }
        pEdit->setPlainText(QString::fromLatin1(f.readAll()));
    }
    window.resize(800, 600);
    window.show();
    pEdit->setFocus();
    return app.exec();
}
