/*
 * Fills the version information block from the version macros, so the numeric and text fields come
 * from the same header.
 */
#include "res/version.h"

const VERSIONINFO_BLOCK& GetVersionInfo() {
    // Static storage keeps the returned reference valid after the call; constexpr builds the block
    // at compile time.
    static constexpr VERSIONINFO_BLOCK info = {
        .fileVersion = {VELLORA_VERSION_MAJOR, VELLORA_VERSION_MINOR, 0, VELLORA_VERSION_BUILD},
        .productVersion = {VELLORA_VERSION_MAJOR, VELLORA_VERSION_MINOR, 0, VELLORA_VERSION_BUILD},
        .wLanguage = 0x0409,
        .wCodePage = 1252,
        .pszFileVersion = VELLORA_VERSION_STRING,
        .pszProductVersion = VELLORA_VERSION_STRING,
        .pszFileDescription = "VELLORA MFC Application",
        .pszInternalName = "VELLORA",
        .pszProductName = "VELLORA",
        .pszOriginalFilename = "VELLORA.EXE",
        .pszCompanyName = "",
        .pszLegalCopyright = "",
        .pszLegalTrademarks = "",
    };
    return info;
}
