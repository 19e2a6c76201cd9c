// The GUI tests run in one Qt application on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui_support.h"
#include "support/fresh_context.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pixel comparisons are exact for one set of faces, so fontconfig
    // reads the tests' own configuration (fonts.conf beside this file)
    // before Qt asks it for a font. VELLORA_TEST_FONTS=desktop keeps the
    // machine's own configuration, with the tolerance of DescribeDifference.
    if (!UsesDesktopFonts())
        qputenv("FONTCONFIG_FILE", VELLORA_TEST_FONTS_CONF);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    InstallFreshContextPerTest();
    return RUN_ALL_TESTS();
}
