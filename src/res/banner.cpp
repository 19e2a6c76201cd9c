#include "res/banner.h"

namespace {
// Invented values: the domain is reserved (.invalid) and the 555-01xx
// numbers are set aside for fiction, so nothing here reaches anyone.
constexpr char kContact[] =
    "  Vellora Mail Tools (example supplier)\n"
    "  1 Example Lane, Suite 0\n"
    "  Nowhere Town, NT 00000\n"
    "  Example Country\n"
    "\n"
    "  Telephone: +1 555 0100\n"
    "  Fax:       +1 555 0199\n"
    "  E-mail:    orders@vellora.example.invalid\n"
    "  Web:       http://www.vellora.example.invalid/\n"
    "  Price:     USD 49.00 (an invented price)\n";
}  // namespace

LPCSTR BannerContactText() { return kContact; }
