#include "layer_rules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

const std::map<std::string, std::set<std::string>>& AllowedBelow() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"framework", {}},
        {"framework/headless", {"framework"}},
        {"framework/qt", {"framework"}},
        {"res", {"framework"}},
        {"document", {"res", "framework"}},
        {"tools", {"document", "res", "framework"}},
        {"view", {"tools", "document", "res", "framework"}},
        {"app", {"view", "tools", "document", "res", "framework"}},
        {"cli", {"tools", "document", "res", "framework"}},
        {"main", {"app", "view", "tools", "document", "res", "framework", "framework/qt"}},
    };
    return allowed;
}

// The rooms of the framework core, each with the rooms it may include
// (besides itself). The backends and the layers above may include every room.
const std::map<std::string, std::set<std::string>>& RoomsBelow() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"framework/base", {}},
        {"framework/i18n", {"framework/base"}},
        {"framework/text", {"framework/i18n", "framework/base"}},
        {"framework/files", {"framework/i18n", "framework/base"}},
        {"framework/window", {"framework/text", "framework/i18n", "framework/base"}},
        {"framework/docview",
         {"framework/window", "framework/files", "framework/text", "framework/i18n", "framework/base"}},
    };
    return allowed;
}

// The room of a path of the framework core ("framework/text/dbcs.h" ->
// "framework/text"); empty for a file in no room (one at the old flat place
// "framework/dbcs.h", or in a folder that is no room).
std::string RoomOf(const std::string& path) {
    if (!path.starts_with("framework/"))
        return "";
    size_t slash = path.find('/', std::char_traits<char>::length("framework/"));
    if (slash == std::string::npos)
        return "";
    std::string room = path.substr(0, slash);
    return RoomsBelow().count(room) ? room : "";
}

// The layer of a path relative to src/ ("framework/qt/x.h" -> "framework/qt");
// empty when its folder is no layer.
std::string LayerOf(const std::string& path) {
    // The backends are tried first: cut at its first slash, "framework/qt/x.h" would count as
    // plain "framework".
    for (const char* backend : {"framework/qt/", "framework/headless/"})
        if (path.starts_with(backend))
            return std::string(backend, std::char_traits<char>::length(backend) - 1);
    size_t slash = path.find('/');
    if (slash == std::string::npos)
        return "";
    std::string layer = path.substr(0, slash);
    return AllowedBelow().count(layer) ? layer : "";
}

bool IsQtHeader(const std::string& name) {
    // "QString" and "QtWidgets/QWidget" match; "queue" does not.
    return name.size() > 1 && name[0] == 'Q' && (std::isupper(static_cast<unsigned char>(name[1])) || name[1] == 't');
}

// ICU's C and C++ headers all live in unicode/.
bool IsIcuHeader(const std::string& name) { return name.starts_with("unicode/"); }

}  // namespace

LayerCheck CheckLayers(const std::filesystem::path& srcRoot) {
    LayerCheck result;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());

    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const auto& file : files) {
        ++result.nFiles;
        std::string rel = file.lexically_relative(srcRoot).generic_string();
        std::string layer = LayerOf(rel);
        std::string room = layer == "framework" ? RoomOf(rel) : "";
        if (layer == "framework" && room.empty())
            result.violations.push_back(rel + ": a framework file outside the rooms");
        std::ifstream in(file);
        std::string line;
        for (int nLine = 1; std::getline(in, line); ++nLine) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            ++result.nIncludes;
            std::string name = m[2];
            std::string where = rel + ":" + std::to_string(nLine) + ": ";
            if (m[1] == "<") {
                if (IsQtHeader(name) && layer != "framework/qt")
                    result.violations.push_back(where + "only framework/qt may include Qt (" + name + ")");
                // ICU stays behind the framework's narrow interface: only
                // framework sources include it, never a header.
                if (IsIcuHeader(name) && (layer != "framework" || !rel.ends_with(".cpp")))
                    result.violations.push_back(where + "only framework sources may include ICU (" + name + ")");
                continue;
            }
            std::string target = LayerOf(name);
            if (layer.empty() || target.empty()) {
                result.violations.push_back(where + "include outside the layers (" + name + ")");
                continue;
            }
            if (target == "framework") {
                // The framework core is read by its rooms' own names.
                std::string targetRoom = RoomOf(name);
                if (targetRoom.empty()) {
                    result.violations.push_back(where + "include outside the framework's rooms (" + name + ")");
                    continue;
                }
                if (layer == "framework" && !room.empty() && targetRoom != room &&
                    !RoomsBelow().at(room).count(targetRoom)) {
                    result.violations.push_back(where + room + " may not include " + targetRoom + " (" + name + ")");
                    continue;
                }
            }
            if (target == layer || AllowedBelow().at(layer).count(target))
                continue;
            result.violations.push_back(where + layer + " may not include " + target + " (" + name + ")");
        }
    }
    return result;
}
