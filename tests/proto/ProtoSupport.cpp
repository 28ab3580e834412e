/*
 * Gives the tests a scratch directory and a token store inside it, both made once per process on
 * first use. SetStoredToken goes through TokenStore, so setting a token also installs the store.
 */
#include "ProtoSupport.h"

#include "QVFramework/userdefault/CQVUserDefault.h"
#include "QVTemplate/server/CQVServerData.h"
#include "keystore/KeyStore.h"

#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/TemporaryFile.h>

#include <mutex>

namespace prototest {

const std::string& ScratchDir()
{
    static const std::string dir = [] {
        std::string d = Poco::TemporaryFile::tempName() + "-proto";
        Poco::File(d).createDirectories();
        Poco::TemporaryFile::registerForDeletion(d);
        return d;
    }();
    return dir;
}

Poco::SharedPtr<QVFramework::IQVUserDefault> TokenStore()
{
    static std::once_flag once;
    static Poco::SharedPtr<QVFramework::IQVUserDefault> store;
    std::call_once(once, [] {
        // Set before the store is constructed, so that keys land in the scratch directory.
        keystore::KeyStore::SetDirectory(ScratchDir() + "/keys");
        store = new QVFramework::CQVUserDefault(ScratchDir() + "/UserDefault.db", "");
    });
    // Done on each call, so a store that was swapped out comes back.
    QVTemplate::server::CQVServerData::SetUserDefaultStore(store);
    return store;
}

void SetStoredToken(const std::string& token)
{
    TokenStore()->SetString(QVFramework::eUSERDEFAULT_TOKEN, token);
}

} // namespace prototest
