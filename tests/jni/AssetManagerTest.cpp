/*
 * Checks that the asset manager lists and finds files below its root and nothing beyond it. The
 * fixture builds a small folder tree in the temporary directory, plants a file just outside it and
 * points the static root there; the tests then ask by relative path. The root is shared by the
 * whole process, so each test puts it back.
 */
#include "android/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
using android::AssetManager;

class AssetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps runs that go on at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("felthaven-assets-" + std::to_string(::getpid()));
        fs::create_directories(root / "images" / "avatars" / "nested");
        for (const char* f : {"images/avatars/b.png", "images/avatars/a.png", "images/top.png"})
            std::ofstream(root / f) << "png";
        std::ofstream(root.parent_path() / "felthaven-outside.txt") << "secret";
        AssetManager::SetRoot(root.string());
    }
    void TearDown() override
    {
        AssetManager::SetRoot("");
        fs::remove_all(root);
        fs::remove(root.parent_path() / "felthaven-outside.txt");
    }
    fs::path root;
};

TEST_F(AssetManagerTest, ListsFilesOfOneFolderSortedWithoutSubfolders)
{
    // A trailing slash makes no difference. A missing folder, a plain file and a path leading out
    // of the root all give an empty list; the root's parent does hold a file, so an escape would
    // show.
    struct Case
    {
        const char* dir;
        std::vector<std::string> names;
    } cases[] = {
        {"images/avatars", {"a.png", "b.png"}},
        {"images/avatars/", {"a.png", "b.png"}},
        {"images", {"top.png"}},
        {"missing", {}},
        {"images/top.png", {}},
        {"..", {}},
        {"images/../../", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetManager::ListDir(c.dir), c.names) << c.dir;

    android::AssetDir dir("images/avatars");
    std::vector<std::string> walked;
    while (const char* name = dir.GetNextFileName())
        walked.push_back(name);
    EXPECT_EQ(walked, (std::vector<std::string>{"a.png", "b.png"}));
    // Asking again after the end gives null again.
    EXPECT_EQ(dir.GetNextFileName(), nullptr);
}

TEST_F(AssetManagerTest, ExistsOnlyForFilesInsideTheRoot)
{
    EXPECT_TRUE(AssetManager::Exists("images/top.png"));
    EXPECT_TRUE(AssetManager::Exists("/images/top.png"));
    EXPECT_FALSE(AssetManager::Exists("images"));
    EXPECT_FALSE(AssetManager::Exists("images/none.png"));
    EXPECT_FALSE(AssetManager::Exists("../felthaven-outside.txt"));
    EXPECT_EQ(AssetManager::FullPath("../felthaven-outside.txt"), "");
}

TEST(AssetManagerRoot, DefaultsToTheProjectAssets)
{
    AssetManager::SetRoot("");
    EXPECT_FALSE(AssetManager::Root().empty());
}
