// The program's one application object, constructed before main() runs and
// destroyed after it returns: its constructor reads nothing of the
// environment, and by the time its destructor runs AfxWinMain has let go of
// the frames and documents, so it touches no other global. It lives in a
// file of its own so that only the program, which names it, links it in;
// tests make their own application objects.
#include "app/vellora_app.h"

CVelloraApp theApp;
