/*
 * Turns asset paths into files below one root folder and answers lookups and listings from there.
 * Exists and ListDir go through FullPath, which reads the root anew at each call and returns an
 * empty string for a path it refuses. AssetDir takes its list of names once, so a later SetRoot
 * doesn't change it.
 */
#include "android/AssetManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace android {
namespace fs = std::filesystem;

namespace {
std::mutex& RootMutex()
{
    static std::mutex m;
    return m;
}

std::string& RootSetting()
{
    static std::string root;
    return root;
}

std::string DefaultRoot()
{
    const char* env = std::getenv("FELTHAVEN_ASSETS");
    if (env && *env)
        return env;
#ifdef FELTHAVEN_ASSETS_DIR
    return FELTHAVEN_ASSETS_DIR;
#else
    return "assets";
#endif
}
} // namespace

void AssetManager::SetRoot(const std::string& root)
{
    std::lock_guard<std::mutex> lock(RootMutex());
    RootSetting() = root;
}

std::string AssetManager::Root()
{
    std::lock_guard<std::mutex> lock(RootMutex());
    return RootSetting().empty() ? DefaultRoot() : RootSetting();
}

std::string AssetManager::FullPath(const std::string& path)
{
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(Root()), ec);
    if (ec)
        return std::string();
    // "/cards/a.png" becomes "cards/a.png"; joined as it is, an absolute path would replace the
    // root.
    fs::path relative(path);
    if (relative.is_absolute())
        relative = relative.relative_path();
    const fs::path full = fs::weakly_canonical(root / relative, ec);
    if (ec)
        return std::string();
    // Refuse anything that resolves outside the root ("..", links pointing out).
    auto r = root.begin();
    auto f = full.begin();
    // Compares whole path components, not text, so with the root /data/assets the path
    // /data/assets2 is refused.
    for (; r != root.end(); ++r, ++f)
        if (f == full.end() || *r != *f)
            return std::string();
    return full.string();
}

bool AssetManager::Exists(const std::string& path)
{
    const std::string full = FullPath(path);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

std::vector<std::string> AssetManager::ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    const std::string full = FullPath(dir);
    std::error_code ec;
    if (full.empty() || !fs::is_directory(full, ec))
        return names;
    for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec))
    {
        // An entry whose type can't be read is skipped without ending the walk.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

AssetDir::AssetDir(const std::string& dir) : m_names(AssetManager::ListDir(dir)) {}

const char* AssetDir::GetNextFileName()
{
    // The pointer stays valid as long as this AssetDir, whose names don't change after
    // construction.
    return m_next < m_names.size() ? m_names[m_next++].c_str() : nullptr;
}

void AssetDir::Rewind()
{
    m_next = 0;
}

} // namespace android
