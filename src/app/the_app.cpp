// The program's one application object, constructed before main() runs. It
// lives in a file of its own so that only the program, which names it, links
// it in; tests make their own application objects.
#include "app/vellora_app.h"

CVelloraApp theApp;
