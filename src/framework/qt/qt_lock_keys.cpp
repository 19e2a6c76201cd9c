// The lamps of Caps Lock, Num Lock and Scroll Lock, read from the X server
// when the program runs on one. The X headers come last: their macros clash
// with Qt's names.
#include <QGuiApplication>

#include "framework/qt/qt_keys.h"

#ifdef VELLORA_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

bool IsLockKeyOn(LockKey key) {
#ifdef VELLORA_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const char* name = key == LockKey::Caps ? "Caps Lock" : key == LockKey::Num ? "Num Lock" : "Scroll Lock";
    Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return false;
    int on = 0;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on != 0;
#else
    (void)key;
    return false;
#endif
}
