// Folders made for stored files (databases, keys) are the owner's only; folders that already exist
// keep their mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <sys/stat.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVFramework/userdefault/CQVUserDefault.h"
#include "keystore/KeyStore.h"
#include "tests/data/TempDir.h"

namespace {

// A failed stat gives -1, which no permission value equals, so a folder that was never made fails
// the comparison.
int Mode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

struct FolderCase
{
    const char* name;
    // Makes something stored at `folder` + "/<file>".
    std::function<void(const std::string& folder)> make;
};

TEST(PrivateFolders, EveryFolderMadeForAStoredFileIsTheOwnersOnly)
{
    const FolderCase cases[] = {
        {"database worker", [](const std::string& folder) {
             DIDoruduzorOru::DBModules::CDbWorker worker(folder + "/game.db");
             EXPECT_EQ(DIDoruduzorOru::DBModules::DB_OK, worker.Init());
         }},
        {"user-default store", [](const std::string& folder) {
             QVFramework::CQVUserDefault store(folder + "/UserDefault.db", "");
             store.SetInt(1, 5);
         }},
        {"key store", [](const std::string& folder) {
             // The key directory is static state shared by the whole process, so the case sets it
             // back after use.
             keystore::KeyStore::SetDirectory(folder);
             EXPECT_EQ(std::size_t(keystore::KeyStore::kKeySize), keystore::KeyStore::GetOrCreateKey("probe").size());
             keystore::KeyStore::SetDirectory("");
         }},
    };
    for (const FolderCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        datatest::TempDir dir;
        const std::string shared = dir.file("shared");
        // mkdir's mode is reduced by the umask: with umask 077 the folder would come out 0700. The
        // chmod that follows sets exactly 0755, so the last check compares against a known mode.
        ASSERT_EQ(0, ::mkdir(shared.c_str(), 0755));
        ::chmod(shared.c_str(), 0755);
        // Two levels are missing below the existing folder, so the checks cover the intermediate
        // folder as well as the one that holds the file.
        c.make(shared + "/one/two");
        EXPECT_EQ(0700, Mode(shared + "/one"));
        EXPECT_EQ(0700, Mode(shared + "/one/two"));
        EXPECT_EQ(0755, Mode(shared)) << "an existing folder is left as it is";
    }
}

} // namespace
