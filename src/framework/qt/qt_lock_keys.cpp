// The lamps of Caps Lock, Num Lock and Scroll Lock, read from the X server
// when the program runs on one. The X headers come last: their macros clash
// with Qt's names.
//
// Every question to the server is a round trip, and the status bar asks for
// the three lamps at every idle turn, the first of them before the window
// is first shown: the indicators' places are found once, and the lamps are
// read in one request and kept until ForgetLockKeys.
#include <QGuiApplication>

#include "framework/qt/qt_keys.h"

#ifdef VELLORA_HAVE_X11
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#endif

namespace {
#ifdef VELLORA_HAVE_X11
// The display the places were found on, and each lamp's indicator bit (0
// where the keymap has no such indicator).
constinit Display* g_pPlacesOf = nullptr;
constinit unsigned g_bits[3] = {0, 0, 0};
#endif
// The lamps' state, a bit a lamp by the order of LockKey; -1 when not read.
constinit int g_nLamps = -1;

#ifdef VELLORA_HAVE_X11
void FindPlaces(Display* display) {
    g_pPlacesOf = display;
    char caps[] = "Caps Lock", num[] = "Num Lock", scroll[] = "Scroll Lock";
    char* names[3] = {caps, num, scroll};
    Atom atoms[3] = {0, 0, 0};
    XInternAtoms(display, names, 3, True, atoms);
    XkbDescPtr desc = XkbAllocKeyboard();
    if (!desc)
        return;
    if (XkbGetNames(display, XkbIndicatorNamesMask, desc) == Success && desc->names) {
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < XkbNumIndicators && atoms[k]; ++i)
                if (desc->names->indicators[i] == atoms[k])
                    g_bits[k] = 1u << i;
    }
    XkbFreeKeyboard(desc, 0, True);
}

int ReadLamps() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return 0;
    if (display != g_pPlacesOf) {
        g_bits[0] = g_bits[1] = g_bits[2] = 0;
        FindPlaces(display);
    }
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return 0;
    int lamps = 0;
    for (int k = 0; k < 3; ++k)
        if (state & g_bits[k])
            lamps |= 1 << k;
    return lamps;
}
#else
int ReadLamps() { return 0; }
#endif
}  // namespace

bool IsLockKeyOn(LockKey key) {
    if (g_nLamps < 0)
        g_nLamps = ReadLamps();
    return (g_nLamps >> int(key)) & 1;
}

void ForgetLockKeys() { g_nLamps = -1; }
