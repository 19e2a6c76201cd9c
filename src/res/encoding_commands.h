// The Document Encoding items and the encodings they choose: the one table
// from an encoding to its command id and back.
#pragma once
#include <iterator>

#include "framework/base/types.h"
#include "framework/text/dbcs.h"
#include "res/resource.h"

struct ENCODINGCOMMAND {
    int nEncoding;
    UINT nID;
};

inline constexpr ENCODINGCOMMAND kEncodingCommands[] = {
    {ENC_LATIN1, ID_ENC_LATIN1}, {ENC_BIG5, ID_ENC_BIG5}, {ENC_GB, ID_ENC_GB},
    {ENC_SJIS, ID_ENC_SJIS},     {ENC_KSC, ID_ENC_KSC},   {ENC_PROPRIETARY, ID_ENC_PROPRIETARY},
    {ENC_UTF8, ID_ENC_UTF8},
};
static_assert(std::size(kEncodingCommands) == ENC_COUNT, "one item per encoding");

// The item of an encoding; 0 for a number that is none.
constexpr UINT EncodingCommandId(int nEncoding) {
    for (const ENCODINGCOMMAND& c : kEncodingCommands)
        if (c.nEncoding == nEncoding)
            return c.nID;
    return 0;
}

// The encoding an item chooses; -1 for any other id.
constexpr int EncodingOfCommand(UINT nID) {
    for (const ENCODINGCOMMAND& c : kEncodingCommands)
        if (c.nID == nID)
            return c.nEncoding;
    return -1;
}
