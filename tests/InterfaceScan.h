#pragma once
// Reads the operations a platform interface header declares, for the check that
// docs/phone.md maps each of them to Android and iOS.
//
// An interface header is a header under platform/ outside the backends (platform/backends/),
// the desktop stand-ins (platform/sim/) and the portable engine folders that run unchanged on
// a phone (platform/runtime/, platform/ui/, platform/physics2d/, platform/graphics/), plus the
// few engine headers whose services a phone's app fills (see PhoneServiceHeaders()).
//
// An operation is a member function of a class or struct that callers can reach (public, in a
// class that is itself reachable) or that an implementation overrides (virtual, any access),
// and a function at namespace scope. Constructors, destructors, operators, deleted functions
// and the members of template specializations ("template <> struct FieldTraits<Colour>") are
// not operations. Members are named `Class::Function` after their innermost
// class, namespace-scope functions `Namespace::Function` after their innermost namespace.
// A call of an ALL_CAPS macro at the start of a declaration stands alone (our component
// macros end without a semicolon).

#include <set>
#include <string>
#include <vector>

namespace InterfaceScan {

struct Operation {
    std::string name; // "AppServices::OpenURL"
    int line = 0;
};

struct HeaderScan {
    std::vector<Operation> operations;
    // Every class the header declares, with every name declared in it (functions, fields,
    // types, aliases), for telling a stale `Class::Name` in the doc from a live one.
    std::vector<std::pair<std::string, std::set<std::string>>> classes;
};

HeaderScan ScanHeader(const std::string& text);

// Paths relative to the repository, '/'-separated.
bool IsInterfaceHeader(const std::string& relativePath);
const std::vector<std::string>& PhoneServiceHeaders();

// Interface headers under `repoRoot`/platform, sorted, relative to `repoRoot`.
std::vector<std::string> FindInterfaceHeaders(const std::string& repoRoot);

} // namespace InterfaceScan
