#include "framework_state.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The source with comments, the insides of string and character literals
// and preprocessor lines turned into spaces; line breaks stay, so offsets
// keep their line numbers.
std::string CodeOnly(const std::string& s) {
    std::string out = s;
    const size_t n = s.size();
    bool bLineStart = true;
    for (size_t i = 0; i < n;) {
        const char c = s[i];
        if (bLineStart && (c == ' ' || c == '\t')) {
            ++i;
            continue;
        }
        if (bLineStart && c == '#') {
            // To the end of the line, with its continuations.
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n')
                    ++i;
                else
                    out[i] = ' ';
                ++i;
            }
            continue;
        }
        bLineStart = c == '\n';
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n')
                out[i++] = ' ';
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            for (; i < end; ++i)
                if (s[i] != '\n')
                    out[i] = ' ';
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"') {
            // A raw string: R"delim( ... )delim"
            const size_t open = s.find('(', i + 2);
            if (open == std::string::npos) {
                ++i;
                continue;
            }
            const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
            size_t end = s.find(close, open);
            end = end == std::string::npos ? n : end + close.size();
            for (size_t j = i + 1; j < end; ++j)
                if (s[j] != '\n' && j != i + 1 && j != end - 1)
                    out[j] = ' ';
            i = end;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
            // A literal (a ' between digits is a digit separator).
            size_t j = i + 1;
            for (; j < n && s[j] != c && s[j] != '\n'; ++j) {
                if (s[j] == '\\' && j + 1 < n)
                    out[j++] = ' ';
                out[j] = ' ';
            }
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\n");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\n");
    return s.substr(b, e - b + 1);
}

// The declarator part of a declaration (before its initialiser), with
// attributes and array bounds gone; whether the object it names is
// constant, and its name.
struct Declarator {
    bool bConst;
    std::string strName;
};

Declarator ReadDeclarator(std::string d) {
    static const std::regex attribute("\\[\\[[^\\]]*\\]\\]");
    static const std::regex bounds("\\[[^\\]]*\\]");
    d = std::regex_replace(d, attribute, " ");
    d = std::regex_replace(d, bounds, " ");
    static const std::regex word("[A-Za-z_][\\w:]*|[*&]");
    std::vector<std::string> tokens;
    for (auto it = std::sregex_iterator(d.begin(), d.end(), word); it != std::sregex_iterator(); ++it)
        tokens.push_back(it->str());
    Declarator r{false, tokens.empty() ? std::string() : tokens.back()};
    if (std::find(tokens.begin(), tokens.end(), "constexpr") != tokens.end())
        r.bConst = true;
    // Past the last * or &, a const makes the object itself constant; a
    // reference cannot be made to refer to another object.
    auto lastIndirection = std::find_if(tokens.rbegin(), tokens.rend(),
                                        [](const std::string& t) { return t == "*" || t == "&"; });
    if (lastIndirection != tokens.rend() && *lastIndirection == "&")
        r.bConst = true;
    auto from = lastIndirection == tokens.rend() ? tokens.begin() : lastIndirection.base();
    if (std::find(from, tokens.end(), "const") != tokens.end())
        r.bConst = true;
    return r;
}

// Where a declarator ends: the first ';', '=', '{' or '(' outside template
// arguments (std::function<void(int)> is a type, not a function).
size_t DeclaratorEnd(const std::string& s, size_t from, size_t to) {
    int depth = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = s[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (depth == 0 && (c == ';' || c == '=' || c == '{' || c == '('))
            return i;
    }
    return to;
}

int LineAt(const std::string& s, size_t pos) { return 1 + int(std::count(s.begin(), s.begin() + long(pos), '\n')); }

// The statics and thread-locals declared in a body (a function's or a
// class's, with everything nested in it).
void FindStatics(const std::string& code, size_t from, size_t to, std::vector<MutableState>& found) {
    static const std::regex keyword("(^|[;{}:])\\s*(static|thread_local)\\s");
    auto begin = std::sregex_iterator(code.begin() + long(from), code.begin() + long(to), keyword);
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const size_t start = from + size_t(it->position(0) + it->length(0));
        const size_t end = DeclaratorEnd(code, start, to);
        if (end == to || code[end] == '(')
            continue;  // a function
        const Declarator d = ReadDeclarator(code.substr(start, end - start));
        if (!d.bConst && !d.strName.empty())
            found.push_back({d.strName, LineAt(code, start)});
    }
}

// One declaration at namespace scope (up to its ';', braces of an
// initialiser included).
void ReadNamespaceStatement(const std::string& code, size_t start, const std::string& stmt,
                            std::vector<MutableState>& found) {
    const std::string s = Trimmed(stmt);
    static const std::regex notAVariable(
        "^(using|typedef|template|friend|static_assert|extern|class|struct|enum|union|namespace|"
        "return)\\b");
    if (s.empty() || std::regex_search(s, notAVariable))
        return;
    const size_t end = DeclaratorEnd(s, 0, s.size());
    if (end < s.size() && s[end] == '(')
        return;  // a function's declaration
    const std::string d = s.substr(0, end);
    const Declarator r = ReadDeclarator(d);
    if (!r.bConst && !r.strName.empty())
        found.push_back({r.strName, LineAt(code, start + stmt.find_first_not_of(" \t\n"))});
}

// Whether the text before a '{' at namespace scope declares a variable that
// the braces initialise (`T x{}`, `T x = {..}`, `T x = [] {..}()`) rather
// than a function whose body they are (default arguments have an '=' too,
// but after the '(').
bool IsInitialiserHead(const std::string& head) {
    static const std::regex notAVariable("^template\\b|\\boperator\\b");
    if (head.empty() || std::regex_search(head, notAVariable))
        return false;
    const size_t end = DeclaratorEnd(head, 0, head.size());
    return end == head.size() || head[end] != '(';
}

size_t MatchingBrace(const std::string& code, size_t open) {
    int depth = 0;
    for (size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{')
            ++depth;
        else if (code[i] == '}' && --depth == 0)
            return i;
    }
    return code.size();
}

}  // namespace

std::vector<MutableState> FindMutableState(const std::string& source) {
    const std::string code = CodeOnly(source);
    std::vector<MutableState> found;
    static const std::regex namespaceHead("(\\bnamespace\\b[^;]*|\\bextern\\s*\"\\s*\")\\s*$");
    static const std::regex classHead("^(template\\s*<.*>\\s*)?(class|struct|union|enum)\\b");
    std::string stmt;
    size_t stmtStart = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (stmt.empty())
            stmtStart = i;
        if (c == '{') {
            const std::string head = Trimmed(stmt);
            if (std::regex_search(head, namespaceHead)) {
                stmt.clear();  // inside a namespace: namespace scope still
                continue;
            }
            const size_t close = MatchingBrace(code, i);
            const bool bInitialiser = IsInitialiserHead(head) && !std::regex_search(head, classHead);
            if (bInitialiser) {
                stmt += code.substr(i, close + 1 - i);
            } else {
                FindStatics(code, i + 1, close, found);
                if (!std::regex_search(head, classHead))
                    stmt.clear();  // a function ends at its brace
                else
                    stmt += "{}";
            }
            i = close;
        } else if (c == '}') {
            stmt.clear();  // a namespace's end
        } else if (c == ';') {
            ReadNamespaceStatement(code, stmtStart, stmt, found);
            stmt.clear();
        } else {
            stmt += c;
        }
    }
    return found;
}

std::vector<StateFound> FindMutableStateInTree(const fs::path& root, int* pnFiles) {
    std::vector<StateFound> found;
    int nFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
            continue;
        ++nFiles;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        for (const MutableState& s : FindMutableState(text.str()))
            found.push_back({fs::relative(p, root).generic_string(), s});
    }
    std::sort(found.begin(), found.end(), [](const StateFound& a, const StateFound& b) {
        return a.strFile != b.strFile ? a.strFile < b.strFile : a.state.nLine < b.state.nLine;
    });
    if (pnFiles)
        *pnFiles = nFiles;
    return found;
}
