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
// The framework core (framework itself, without its backends) lives in
// rooms, folders of framework/ with one-way arrows between them too:
//
//     framework/base       nothing else   (types, objects, geometry, memory, ids,
//                                         the command target)
//     framework/i18n       base           (translation, the string table)
//     framework/text       i18n, base     (the encodings' character rules)
//     framework/files      i18n, base     (files, saving, settings)
//     framework/window     text, i18n, base             (windows and drawing)
//     framework/docview    window, files, text, i18n, base
//                          (routing, application, document/view, frames and
//                          bars, dialogs, printing)
//
// A file of the core outside the rooms, or an include of a framework header
// by any other name than its room's ("framework/dc.h"), is against the rules.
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
