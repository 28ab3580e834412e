#pragma once
// Stand-in for the app's asset manager: a read-only view of one directory tree, by default the
// project's assets/ (FELTHAVEN_ASSETS in the environment overrides it). Paths are relative to that
// root; nothing outside it is ever listed or reported.
#include <memory>
#include <string>
#include <vector>

namespace android {

class AssetManager
{
public:
    // An empty root goes back to the default.
    static void SetRoot(const std::string& root);
    static std::string Root();
    // Whether a file exists at the asset path.
    static bool Exists(const std::string& path);
    // The names of the files (not folders) directly inside dir, sorted; empty when dir is missing.
    static std::vector<std::string> ListDir(const std::string& dir);
    // The file-system path of an asset path, or empty when it would leave the root.
    static std::string FullPath(const std::string& path);
};

// Walks one asset folder the way the device's asset directory does: one file name at a time.
class AssetDir
{
public:
    explicit AssetDir(const std::string& dir);
    // The next file name, or null at the end.
    const char* GetNextFileName();
    void Rewind();

private:
    std::vector<std::string> m_names;
    size_t m_next = 0;
};

} // namespace android
