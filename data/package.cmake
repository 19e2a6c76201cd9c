# The Debian package: cpack -G DEB (make package) writes
# vellora_<version>-1_<arch>.deb into the build folder. The dependencies are
# those of the programs' libraries, computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellora)
set(CPACK_PACKAGE_VENDOR "Vellora developers")
set(CPACK_PACKAGE_CONTACT "Vellora developers <vellora@users.noreply.github.com>")
# As the About box and --version give it ("1.0.001"), not CMake's "1.0.1".
file(READ ${PROJECT_SOURCE_DIR}/src/res/version.h _version_h)
string(REGEX MATCH "#define VELLORA_VERSION_STRING \"([^\"]+)\"" _ "${_version_h}")
set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own texts (the buttons of message boxes, the file and print dialogs)
# in the user's language, and the CJK glyphs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor for CJK and Western mail")
# CPack indents each line and writes an empty one as " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vellora edits plain text in the legacy encodings of mail: Big5, GB,
Shift JIS, KSC-5601 and Latin-1. The text stays as bytes; the encoding only
decides which byte pairs form one character, so the caret, the selection
and the word wrap never split one. It UUENCODEs and UUDECODEs, hardens soft
line breaks for sending, pastes Rich Text as plain text and prints.

The companion program vellora-tool does the same on the command line. Menus
and messages are in English, Traditional and Simplified Chinese, Japanese
and Korean.")
# Only the programs and their data: the tests and benchmarks install nothing.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
