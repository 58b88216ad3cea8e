/*
 * Checks that a path from an asset file stays inside the content folder, and reads such a path
 * from JSON.
 */
#include "platform/runtime/AssetSections.h"

#include <sstream>

namespace Platform::AssetFile {

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    // Splitting at the slashes refuses ".." only as a whole part, and an empty part as in "a//b".
    for (std::string part; std::getline(parts, part, '/');)
        if (part == ".." || part.empty()) return false;
    return true;
}

std::string ReadPath(std::string& path, const Json& value)
{
    if (!value.is_string() || !IsSafeRelativePath(value.get<std::string>()))
        return "expected a relative path inside the content folder, got " + DescribeJson(value);
    // The target is written only after the check, so a refused value leaves it unchanged.
    path = value.get<std::string>();
    return "";
}

} // namespace Platform::AssetFile
