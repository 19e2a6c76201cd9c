// A file name as it is shown to a person, in a message box or on standard
// error: control characters (below 0x20, and DEL) are written as escapes, so
// that a name cannot break a message into lines or steer a terminal.
#pragma once
#include <string>

// "\n", "\r", "\t" and "\x1b"-style escapes for the control bytes; every
// other byte, those of multi-byte encodings included, stands as it is.
std::string ShownFileName(const std::string& name);
