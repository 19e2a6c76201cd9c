// The program's version: the one place it is set. The About box, the version
// information block and the build (which reads the three numbers below) all
// take it from here.
#pragma once

#define VELLORA_VERSION_MAJOR 1
#define VELLORA_VERSION_MINOR 0
#define VELLORA_VERSION_BUILD 1

#define VELLORA_VERSION_SHORT "1.0"      // as the About box shows it
#define VELLORA_VERSION_STRING "1.0.001" // as the version information shows it

// The version information block.
struct VERSIONINFO_BLOCK {
    unsigned short fileVersion[4];     // major, minor, 0, build
    unsigned short productVersion[4];
    unsigned short wLanguage;          // 0x0409: US English
    unsigned short wCodePage;          // 1252: Windows Latin-1
    const char* pszFileVersion;
    const char* pszProductVersion;
    const char* pszFileDescription;
    const char* pszInternalName;
    const char* pszProductName;
    const char* pszOriginalFilename;
    const char* pszCompanyName;
    const char* pszLegalCopyright;
    const char* pszLegalTrademarks;
};

const VERSIONINFO_BLOCK& GetVersionInfo();
