/*
 * Resolves relative paths against one process-wide root and reads regular files whole. exists and
 * readFile both go through fullPath, so a root change affects the next lookup.
 */
#include "engine/base/Assets.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

#ifndef FELTHAVEN_ASSETS_DIR
#define FELTHAVEN_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
std::string& root()
{
    // Built on first use, so code running during static initialisation can already call it.
    static std::string r = FELTHAVEN_ASSETS_DIR;
    return r;
}
} // namespace

void Assets::setRoot(const std::string& r)
{
    root() = r;
}

const std::string& Assets::getRoot()
{
    return root();
}

void Assets::resetRoot()
{
    root() = FELTHAVEN_ASSETS_DIR;
}

std::string Assets::fullPath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    std::string r = root();
    // Adds the separator only when needed: "data" and "data/" both turn "a.png" into "data/a.png".
    if (!r.empty() && r.back() != '/')
        r += '/';
    return r + path;
}

bool Assets::exists(const std::string& path)
{
    if (path.empty())
        return false;
    struct stat st;
    // Directories fail this test, so readFile rejects them too.
    return ::stat(fullPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool Assets::readFile(const std::string& path, std::string& out)
{
    if (!exists(path))
        return false;
    std::ifstream in(fullPath(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Written only here, so a failed read leaves the caller's string as it was.
    out = ss.str();
    return true;
}

} // namespace engine
