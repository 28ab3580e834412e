#pragma once
// Shared pieces of the core-locator suites: scratch directories and the static data of the
// test server's game world, fetched the way the start-up fetches it.
#include <string>

#include <Poco/AutoPtr.h>

#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"

namespace locatortest
{

// A fresh directory, removed with everything in it at the end of the scope.
class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Posts the static-data request (game data and items, gamble id 2) to a game API at host and
// returns the envelope with every query parsed. Needs a user-default store set for the token.
Poco::AutoPtr<QVTemplate::server::CQVServerData> FetchStaticData(const std::string& host);

// Recreates both table groups and fills them from the parsed envelope, as the start-up does;
// returns the sum of every code.
int FillStaticStore(QVTemplate::storage::CStaticDataProcessor& store,
                    const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data);

} // namespace locatortest
