// Finds the mutable state that a C++ source keeps outside any object: the
// variables at namespace scope that are not constant, the static data
// members and the function-local statics and thread-locals that are not
// constant. It reads the text (comments, literals and preprocessor lines
// left out) and follows the braces: a namespace's, a class's, a function's
// or an initialiser's. Its limit: a static made with parentheses
// (`static T t(1);`) reads as a function's declaration and is not found.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct MutableState {
    std::string strName;  // as declared, with its class for a static member
    int nLine;            // 1-based
};

std::vector<MutableState> FindMutableState(const std::string& source);

struct StateFound {
    std::string strFile;  // relative to the tree scanned, '/'-separated
    MutableState state;
};

// Every .h and .cpp file under root.
std::vector<StateFound> FindMutableStateInTree(const std::filesystem::path& root, int* pnFiles);
