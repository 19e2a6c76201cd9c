/*
 * Builds the text from the inside out: LossAccountText writes a heading for a kind of loss whose
 * count is not zero, and AddPlaces appends the lines that Place formats under it. The headings
 * take their numbers from the account's totals, not from the length of its lists, so a list may
 * hold fewer places than were counted. The wording passes through AfxTr before the values go in,
 * so a translation can put them in another order.
 */
#include "document/loss_account_text.h"

#include <cstdio>

#include "framework/base/format_text.h"
#include "framework/i18n/translation.h"
#include "framework/text/text_decoder.h"

namespace {

std::string Number(unsigned long long n) { return std::to_string(n); }

std::string Place(const ConversionLoss& loss, bool bCharacter) {
    char code[16];
    if (bCharacter)
        std::snprintf(code, sizeof code, "U+%04X", unsigned(loss.ch));
    else
        std::snprintf(code, sizeof code, "0x%02X", unsigned(loss.ch));
    // A character is shown with its code point: a mark or a space alone
    // says little.
    const std::string shown = bCharacter ? Utf8FromCodePoints(std::u32string(1, loss.ch)) + " (" + code + ")"
                                         : std::string(code);
    return "  " + FormatText(AfxTr("line %1, column %2: %3"), {Number(loss.nLine), Number(loss.nColumn), shown});
}

void AddPlaces(std::string& text, const std::vector<ConversionLoss>& places, unsigned long long nAll,
               bool bCharacter) {
    size_t shown = 0;
    for (const ConversionLoss& loss : places) {
        if (shown++ == LOSS_PLACES_SHOWN)
            break;
        text += "\n" + Place(loss, bCharacter);
    }
    // The dots mean that more were counted than listed: with 7 counted and 5 places shown they
    // appear, with 3 counted and 3 listed they do not.
    if (nAll > std::min<unsigned long long>(places.size(), LOSS_PLACES_SHOWN))
        text += "\n  ...";
}

}  // namespace

std::string LossAccountText(const ConversionAccount& account, const TextCharset& from,
                            const TextCharset& to) {
    std::string text;
    if (account.nUnwritable != 0) {
        text += FormatText(AfxTr("Characters with no form in %1, written as \"?\": %2"),
                           {to.Describe(), Number(account.nUnwritable)});
        AddPlaces(text, account.unwritable, account.nUnwritable, true);
    }
    if (account.nUndecodable != 0) {
        // AddPlaces leaves no newline at its end, so the second heading must start its own line.
        if (!text.empty())
            text += "\n";
        text += FormatText(AfxTr("Bytes that are no character of %1, kept as they are: %2"),
                           {from.Describe(), Number(account.nUndecodable)});
        AddPlaces(text, account.undecodable, account.nUndecodable, false);
    }
    return text;
}
