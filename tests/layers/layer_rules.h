// The allowed arrows between the folders of src/, and a reader that checks
// every #include of a source tree against them.
//
// A file's layer is its folder under src/ (framework/qt and
// framework/headless are layers of their own, the framework's backends); an
// included "layer/name.h" belongs to the layer of its folder. A file may
// include its own layer and the layers below it:
//
//     framework            nothing else
//     framework/headless   framework            (a backend of the framework)
//     framework/qt         framework            (the only code with Qt headers)
//     res                  framework            (the application's resources)
//     document             res, framework
//     tools                document, res, framework
//     view                 tools, document, res, framework
//     app                  view, tools, document, res, framework
//     cli                  view, tools, document, res, framework   (a program)
//     main                 app and everything below, framework/qt  (a program)
//
// Qt headers appear only in framework/qt; ICU's (unicode/...) only in the
// .cpp files of framework, so no header hands them on.

#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct LayerCheck {
    int nFiles = 0;     // sources read
    int nIncludes = 0;  // #include lines read
    // One line per include against the rules:
    // "framework/qt/x.cpp:13: framework/qt may not include res (res/menu.h)".
    std::vector<std::string> violations;
};

// Reads every .h and .cpp under srcRoot (the src folder of a tree).
LayerCheck CheckLayers(const std::filesystem::path& srcRoot);
