#pragma once
// Validates layout files against the loaders of a library by reading them with no owner:
// every class must have a loader, every property a known kind, a well-formed value and a
// loader that handles it, every picture must exist. An empty list means the file is good.

#include <map>
#include <string>
#include <vector>

namespace engine {

class NodeLoaderLibrary;

class LayoutChecker
{
public:
    static std::vector<std::string> check(const std::string& path, NodeLoaderLibrary* library = nullptr);
    // Every "*.ccbi" below dir (relative to the asset root, or absolute), as paths of the
    // same form, sorted.
    static std::vector<std::string> listLayoutFiles(const std::string& dir);
    // Files with problems only.
    static std::map<std::string, std::vector<std::string>> checkDirectory(const std::string& dir,
                                                                          NodeLoaderLibrary* library = nullptr);
};

} // namespace engine
