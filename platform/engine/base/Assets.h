#pragma once
// Where relative asset paths ("ccb/LoadingLayer.ccbi", "media/...png") are read from.
// Tests point the root at their fixtures; absolute paths are read as they are.

#include <string>

namespace engine {

class Assets
{
public:
    static void setRoot(const std::string& root);
    static const std::string& getRoot();
    // The default root: the source tree's assets/ directory.
    static void resetRoot();
    static std::string fullPath(const std::string& path);
    static bool exists(const std::string& path);
    // Whole file; false when it cannot be read.
    static bool readFile(const std::string& path, std::string& out);
};

} // namespace engine
