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
    // Classes without a loader are problems unless skipUnknownClasses (for suites that do
    // not register the game's loaders: everything else in the file is still checked).
    static std::vector<std::string> check(const std::string& path, NodeLoaderLibrary* library = nullptr,
                                          bool skipUnknownClasses = false);
    // Every "*.ccbi" below dir (relative to the asset root, or absolute), as paths of the
    // same form, sorted.
    static std::vector<std::string> listLayoutFiles(const std::string& dir);
    // Files with problems only.
    static std::map<std::string, std::vector<std::string>> checkDirectory(const std::string& dir,
                                                                          NodeLoaderLibrary* library = nullptr,
                                                                          bool skipUnknownClasses = false);
};

} // namespace engine
