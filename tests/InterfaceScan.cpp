/*
 * Lists what a C++ header declares without a real compiler: the functions callers can use, with
 * their lines, and the member names of each class. ScanHeader cuts the text into tokens and gives
 * them to a Scanner, which walks nested scopes recursively; the nested calls share one read
 * position and one result. In each scope, tokens gather into a head until a ';' or '{' shows what
 * kind of declaration it is, and Declare then decides what to record. Separately,
 * FindInterfaceHeaders walks the repository and uses path rules to choose which headers count as
 * interface.
 */
#include "InterfaceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace InterfaceScan {

namespace {

struct Token {
    std::string text;
    // Counted from 1, at the place where the token starts; it ends up in the reported operations.
    int line;
};

// The cast matters where char is signed: a byte of a UTF-8 character would be negative, which
// std::isalpha does not accept.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// Keywords pass as well, so callers that want a real name must rule those out themselves.
bool IsIdentifier(const std::string& t) { return !t.empty() && IsIdentifierStart(t[0]); }
// True when there is no lower-case letter; digits and underscores are fine. "PLATFORM_COMPONENT"
// passes, and so does a single capital such as "T".
bool IsMacroName(const std::string& t)
{
    return IsIdentifier(t) && std::none_of(t.begin(), t.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// Identifiers, numbers, "::" and single punctuation characters; comments, preprocessor lines,
// literals' contents and [[attributes]] are dropped.
std::vector<Token> Tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    int line = 1;
    // True until something other than white space appears on the line; only then does a '#' start
    // a preprocessor line.
    bool lineStart = true;
    size_t i = 0;
    auto skipToLineEnd = [&](bool continued) {
        while (i < text.size() && text[i] != '\n') {
            if (continued && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++line;
                i += 2;
                continue;
            }
            ++i;
        }
    };
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            skipToLineEnd(true);
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            skipToLineEnd(false);
            continue;
        }
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            // Newlines inside the comment are skipped in one jump, so they are added here to keep
            // later line numbers right.
            line += int(std::count(text.begin() + long(i), text.begin() + long(end), '\n'));
            i = end;
            continue;
        }
        if (c == '"' || c == '\'') {
            // Raw strings are not expected in interface headers; ordinary literals are.
            size_t j = i + 1;
            while (j < text.size() && text[j] != c && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            // Only the pair of quotes is kept, so a brace or semicolon inside a literal cannot be
            // taken for structure.
            tokens.push_back({std::string(1, c) + c, line});
            // Stepping over an escape moves two characters and may pass the end of the text, hence
            // the limit.
            i = std::min(j + 1, text.size());
            continue;
        }
        // Left in, the leading '[' of an attribute would make DeclaredName stop before it had seen
        // any name.
        if (c == '[' && i + 1 < text.size() && text[i + 1] == '[') {
            size_t end = text.find("]]", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            line += int(std::count(text.begin() + long(i), text.begin() + long(end), '\n'));
            i = end;
            continue;
        }
        if (IsIdentifierChar(c)) {
            size_t j = i;
            while (j < text.size() && IsIdentifierChar(text[j])) ++j;
            tokens.push_back({text.substr(i, j - i), line});
            i = j;
            continue;
        }
        // Kept as one token so that a lone ":" can stand for a base clause, bit-field, access
        // label or initializer list, and "std::string" is not cut at its colons.
        if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            tokens.push_back({"::", line});
            i += 2;
            continue;
        }
        // One character at a time, so ">>" becomes two tokens and closes two template lists by
        // plain counting.
        tokens.push_back({std::string(1, c), line});
        ++i;
    }
    return tokens;
}

// Words that can stand right before a '(' without naming a function. Declare ignores a declaration
// whose parameter list seems to follow one of them.
const std::set<std::string> kNotNames = {
    "void", "bool", "char", "int", "short", "long", "float", "double", "unsigned", "signed", "auto",
    "static_assert", "decltype", "alignas", "alignof", "noexcept", "sizeof", "requires", "throw", "return",
};

class Scanner {
public:
    explicit Scanner(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    // Moves the result out, so a Scanner is good for one run. The file itself is treated as a
    // reachable namespace without a name.
    HeaderScan Run()
    {
        ParseScope(Scope{Scope::Namespace, "", true, true});
        return std::move(result_);
    }

private:
    struct Scope {
        enum Kind { Namespace, Class } kind;
        std::string name;
        bool reachable; // callers outside can name its members
        // The access at the current point of the class; ParseScope changes it at each access
        // label.
        bool publicAccess;
        // An index rather than a reference, because nested classes are appended to the same vector
        // and may move its elements.
        size_t classIndex = 0;
        bool specialization = false; // "struct FieldTraits<Colour>": plumbing of a template, no interface
    };

    // Past the end this gives an empty string, which equals no token, so lookahead needs no bounds
    // check. The static string keeps the returned reference valid.
    const std::string& At(size_t i) const
    {
        static const std::string none;
        return i < tokens_.size() ? tokens_[i].text : none;
    }

    // Skips a balanced {...} starting at pos_ (which is at '{').
    void SkipBlock()
    {
        // For "{ { } } x" the depth goes 1, 2, 1, 0 and the position ends at x. An unclosed block
        // consumes the remaining tokens.
        int depth = 0;
        for (; pos_ < tokens_.size(); ++pos_) {
            if (At(pos_) == "{") ++depth;
            if (At(pos_) == "}" && --depth == 0) {
                ++pos_;
                return;
            }
        }
    }

    // Drops "template <...>" prefixes from a statement's head.
    static std::vector<Token> WithoutTemplateHeads(const std::vector<Token>& head)
    {
        std::vector<Token> out;
        size_t i = 0;
        // Loops because a member template of a class template has two such prefixes in a row. An
        // unclosed list eats the whole head, and Declare ignores the empty rest.
        while (i < head.size() && head[i].text == "template" && i + 1 < head.size() && head[i + 1].text == "<") {
            int depth = 0;
            for (i = i + 1; i < head.size(); ++i) {
                if (head[i].text == "<") ++depth;
                if (head[i].text == ">" && --depth == 0) {
                    ++i;
                    break;
                }
            }
        }
        out.assign(head.begin() + long(std::min(i, head.size())), head.end());
        return out;
    }

    static bool Contains(const std::vector<Token>& head, const char* word)
    {
        return std::any_of(head.begin(), head.end(), [&](const Token& t) { return t.text == word; });
    }

    // Index of the first '(' outside template arguments and before any '=', or -1: the
    // parameter list of a function declaration.
    static long ParameterList(const std::vector<Token>& head)
    {
        // In "std::function<void(int)> Get(int a)" the parenthesis at index 5 lies inside the
        // angles and is passed over; the result is 10, the one after Get.
        int angles = 0;
        for (size_t i = 0; i < head.size(); ++i) {
            const std::string& t = head[i].text;
            if (t == "<") ++angles;
            else if (t == ">" && angles > 0) --angles;
            else if (t == "=" && angles == 0) return -1;
            else if (t == "(" && angles == 0) return long(i);
        }
        return -1;
    }

    // At a '{' of "Foo(int a) : size_{a}, left_(b) {}" that belongs to a member's initializer
    // rather than to the body: after the parameters a ':' came, and a name stands before it.
    static bool InInitializerList(const std::vector<Token>& head)
    {
        long paren = ParameterList(head);
        // A '{' after ')' or '}' opens the body, so only a name right before it can mean a
        // member's initializer. "int Size() const {" gets past this test, but no ':' follows its
        // parameters.
        if (paren < 0 || head.empty() || !IsIdentifier(head.back().text)) return false;
        int depth = 0;
        for (size_t i = size_t(paren); i < head.size(); ++i) {
            if (head[i].text == "(") ++depth;
            if (head[i].text == ")") --depth;
            if (depth == 0 && head[i].text == ":") return true;
        }
        return false;
    }

    // From a member's braced initializer to the constructor's body, which follows a ')' or '}'.
    void SkipInitializerList()
    {
        // For "size_{a}, left_(b) {}" this consumes "{a}"; the loop then passes the comma, the
        // name and "(b)", and stops at the '{' that follows the ')'. The caller skips the body
        // itself.
        SkipBlock();
        while (pos_ < tokens_.size()) {
            const std::string& t = At(pos_);
            if (t == "{" && (At(pos_ - 1) == ")" || At(pos_ - 1) == "}")) return;
            if (t == "(") {
                // Parentheses are skipped whole, so braces inside an argument are not mistaken for
                // the body.
                int depth = 0;
                for (; pos_ < tokens_.size(); ++pos_) {
                    if (At(pos_) == "(") ++depth;
                    if (At(pos_) == ")" && --depth == 0) break;
                }
                ++pos_;
            } else if (t == "{") {
                SkipBlock();
            } else {
                ++pos_;
            }
        }
    }

    // The name a member declaration introduces (a field, alias or type), or empty.
    static std::string DeclaredName(const std::vector<Token>& head)
    {
        if (head.empty()) return "";
        if (head[0].text == "using" && head.size() > 1) return head[1].text;
        // The last identifier before the value, array size or bit width wins: "static const int
        // kMax = 5" gives kMax and "std::vector<int> items" gives items, as names inside angles
        // are passed over.
        std::string last;
        int angles = 0;
        for (const Token& t : head) {
            if (t.text == "<") ++angles;
            else if (t.text == ">" && angles > 0) --angles;
            else if (angles == 0 && (t.text == "=" || t.text == "[" || t.text == ":" || t.text == "{")) break;
            else if (angles == 0 && IsIdentifier(t.text)) last = t.text;
        }
        return last;
    }

    // Files one declaration under its class's member names, under the operations, or nowhere.
    // Member names are recorded at any access, while operations must also pass the tests for
    // reachability further down.
    void Declare(Scope& scope, const std::vector<Token>& rawHead, bool hasBody)
    {
        std::vector<Token> head = WithoutTemplateHeads(rawHead);
        if (head.empty()) return;
        const std::string& first = head[0].text;
        if (first == "friend" || first == "typedef" || first == "static_assert") return;
        if (scope.kind == Scope::Class && first == "using") {
            result_.classes[scope.classIndex].second.insert(DeclaredName(head));
            return;
        }
        // Operators are never recorded. This must come before the search for parameters, since the
        // '<' of "operator<" would upset the counting of angles.
        if (first == "using" || first == "namespace" || Contains(head, "operator")) return;
        long paren = ParameterList(head);
        // Without parameters it is a field or a nested forward declaration, which matters only as
        // a member name; at namespace level it is ignored.
        if (paren < 0) {
            if (scope.kind == Scope::Class)
                if (std::string name = DeclaredName(head); !name.empty()) result_.classes[scope.classIndex].second.insert(name);
            return;
        }
        // No token stands before the parenthesis, and the index below would wrap around.
        if (paren == 0) return;
        const Token& name = head[size_t(paren) - 1];
        if (!IsIdentifier(name.text) || kNotNames.count(name.text)) return;
        if (paren >= 2 && head[size_t(paren) - 2].text == "~") return;
        // An out-of-line definition of a member declared in its class.
        if (paren >= 2 && head[size_t(paren) - 2].text == "::") return;
        // A pointer to function, "void (*f)(int)", is a field.
        if (size_t(paren) + 1 < head.size() && (head[size_t(paren) + 1].text == "*" || head[size_t(paren) + 1].text == "&")) return;
        if (scope.kind == Scope::Class) {
            result_.classes[scope.classIndex].second.insert(name.text);
            // By now the constructor has put the class's own name among its members, but it is not
            // an operation.
            if (name.text == scope.name) return; // constructor
        }
        // A deleted function cannot be called, so it stays a member name only.
        if (!hasBody && head.size() >= 2 && head[head.size() - 1].text == "delete" && head[head.size() - 2].text == "=") return;
        if (scope.specialization) return;
        bool isVirtual = Contains(head, "virtual") || Contains(head, "override");
        if (scope.kind == Scope::Namespace) {
            if (!scope.reachable) return;
            // Only the innermost namespace is used: a function F in A::B is reported as "B::F".
            result_.operations.push_back({scope.name.empty() ? name.text : scope.name + "::" + name.text, name.line});
            return;
        }
        // A virtual function counts at any access, since a derived class can override even a
        // private one. Others need public access in a class that outside code can name.
        if (isVirtual || (scope.reachable && scope.publicAccess))
            result_.operations.push_back({scope.name + "::" + name.text, name.line});
    }

    // Reads statements until the scope's closing brace (or the end).
    void ParseScope(Scope scope)
    {
        // The declaration read so far, up to the next ';' or '{'. The scope is a private copy, so
        // an access label here does not affect the enclosing class.
        std::vector<Token> head;
        bool afterBlock = false; // "struct {...} x;" or "Rect r{...};": the rest is not a declaration
        while (pos_ < tokens_.size()) {
            const std::string& t = At(pos_);
            // Consumes the closing brace, so the caller goes on right behind the block.
            if (t == "}") {
                ++pos_;
                return;
            }
            if (t == ";") {
                if (!afterBlock) Declare(scope, head, false);
                head.clear();
                afterBlock = false;
                ++pos_;
                continue;
            }
            // Only at the start of a statement: in "class A : public B" the head is not empty, so
            // that "public" is no label.
            if (scope.kind == Scope::Class && head.empty() && (t == "public" || t == "protected" || t == "private") && At(pos_ + 1) == ":") {
                scope.publicAccess = t == "public";
                pos_ += 2;
                continue;
            }
            if (t == "(") {
                // Parameter lists may hold braces (default arguments); keep them whole.
                int depth = 0;
                for (; pos_ < tokens_.size(); ++pos_) {
                    if (At(pos_) == "(") ++depth;
                    if (At(pos_) == ")") --depth;
                    head.push_back(tokens_[pos_]);
                    if (depth == 0) break;
                }
                // Steps over the closing parenthesis, which is already in the head.
                ++pos_;
                // A macro line without a semicolon, "PLATFORM_COMPONENT(AudioSource)", stands alone.
                if (head.size() >= 3 && head[1].text == "(" && IsMacroName(head[0].text)) head.clear();
                continue;
            }
            if (t != "{") {
                head.push_back(tokens_[pos_++]);
                continue;
            }
            // A block: what it is depends on the head before it. Without one it is the body
            // after a constructor's braced member initializer, or a stray block.
            if (afterBlock || head.empty()) {
                SkipBlock();
                continue;
            }
            std::vector<Token> bare = WithoutTemplateHeads(head);
            std::string kw = bare.empty() ? "" : bare[0].text;
            // Looks past "inline" so that an inline namespace is recognised as a namespace.
            if (kw == "inline" && bare.size() > 1) kw = bare[1].text;
            if (kw == "namespace") {
                std::string name;
                for (const Token& part : bare)
                    if (IsIdentifier(part.text) && part.text != "namespace" && part.text != "inline") name = part.text;
                // Steps inside the brace first; ParseScope would otherwise see the '{' as a block
                // of its own.
                ++pos_;
                // An unnamed namespace is unreachable, and so is everything nested in it, because
                // the flag is passed down.
                ParseScope(Scope{Scope::Namespace, name, scope.reachable && !name.empty(), true});
                head.clear();
                continue;
            }
            if (kw == "extern") {
                ++pos_;
                // A linkage block adds no scope, so its contents are read as part of the enclosing
                // one.
                ParseScope(scope);
                head.clear();
                continue;
            }
            if (Contains(bare, "enum")) {
                if (scope.kind == Scope::Class) {
                    // Starts behind "enum" and takes the first real name: "enum class Mode : int"
                    // gives Mode. The enumerators themselves are skipped.
                    for (size_t k = 1; k < bare.size(); ++k)
                        if (IsIdentifier(bare[k].text) && bare[k].text != "class" && bare[k].text != "struct") {
                            result_.classes[scope.classIndex].second.insert(bare[k].text);
                            break;
                        }
                }
                SkipBlock();
                afterBlock = true;
                continue;
            }
            if (kw == "class" || kw == "struct" || kw == "union") {
                std::string name;
                bool specialization = scope.specialization;
                // The last identifier before a base clause or '<' wins, so a macro between "class"
                // and the name is not taken for the name. A '<' here means a specialization.
                for (size_t k = 1; k < bare.size(); ++k) {
                    if (bare[k].text == "<") specialization = true;
                    if (bare[k].text == ":" || bare[k].text == "<") break;
                    if (IsIdentifier(bare[k].text) && bare[k].text != "final") name = bare[k].text;
                }
                if (scope.kind == Scope::Class && !name.empty()) result_.classes[scope.classIndex].second.insert(name);
                // A nested class can be named from outside only if its outer class can, and only
                // if it is declared in a public part.
                bool reachable = scope.reachable && (scope.kind == Scope::Namespace || scope.publicAccess);
                // Added before the body is parsed, so its index is fixed before nested classes
                // append theirs. A specialization gets an entry without a name.
                result_.classes.push_back({specialization ? "" : name, {}});
                ++pos_;
                // Members of a class start out private, those of a struct or union public.
                ParseScope(Scope{Scope::Class, name, reachable, kw != "class", result_.classes.size() - 1, specialization});
                afterBlock = true;
                continue;
            }
            // "operator" is tested separately because ParameterList finds nothing in
            // "operator<(...)": the '<' looks like an open template list.
            if (Contains(bare, "operator") || ParameterList(bare) >= 0) {
                Declare(scope, head, true);
                // The brace at hand may belong to a member's initializer; then the position is
                // first moved to the real body, which the next line skips.
                if (InInitializerList(bare)) SkipInitializerList();
                SkipBlock();
                // No ';' need follow a function body, so the next token starts a new declaration
                // and afterBlock stays false.
                head.clear();
                continue;
            }
            // A braced initializer: the declaration ends at the next ';'.
            if (!afterBlock) Declare(scope, head, false);
            SkipBlock();
            // The name was recorded above; this keeps the closing ';' from declaring it a second
            // time.
            afterBlock = true;
        }
    }

    std::vector<Token> tokens_;
    // Index of the next unread token. Each nested call leaves it just behind what it consumed, and
    // the caller continues from there.
    size_t pos_ = 0;
    HeaderScan result_;
};

} // namespace

HeaderScan ScanHeader(const std::string& text) { return Scanner(Tokenize(text)).Run(); }

// The exceptions to the directory rule in IsInterfaceHeader: these lie in platform/runtime/, which
// is otherwise left out.
const std::vector<std::string>& PhoneServiceHeaders()
{
    static const std::vector<std::string> headers = {
        "platform/runtime/Input.h",
        "platform/runtime/Log.h",
        "platform/runtime/MainThreadExecutor.h",
        "platform/runtime/Screen.h",
        "platform/runtime/SettingsStore.h",
        "platform/runtime/Time.h",
    };
    return headers;
}

// Expects a path relative to the repository root with forward slashes. The listed headers are
// tested before the excluded directories, which would reject them: "platform/runtime/Log.h" is
// accepted, another header beside it is not, and "platform/Audio.h" passes as it lies in no
// excluded directory.
bool IsInterfaceHeader(const std::string& path)
{
    if (path.rfind("platform/", 0) != 0 || path.size() < 2 || path.substr(path.size() - 2) != ".h") return false;
    if (std::find(PhoneServiceHeaders().begin(), PhoneServiceHeaders().end(), path) != PhoneServiceHeaders().end()) return true;
    for (const char* outside : {"platform/backends/", "platform/sim/", "platform/runtime/", "platform/ui/", "platform/physics2d/", "platform/graphics/"})
        if (path.rfind(outside, 0) == 0) return false;
    return true;
}

std::vector<std::string> FindInterfaceHeaders(const std::string& repoRoot)
{
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    // Throws a filesystem_error if the platform directory does not exist.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(repoRoot) / "platform")) {
        if (!entry.is_regular_file()) continue;
        // generic_string gives forward slashes on Windows too, which the prefix tests rely on.
        std::string relative = fs::relative(entry.path(), repoRoot).generic_string();
        if (IsInterfaceHeader(relative)) found.push_back(relative);
    }
    // Directory iteration has no defined order; sorting makes the result the same on every
    // machine.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace InterfaceScan
