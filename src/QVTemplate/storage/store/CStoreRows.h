#pragma once
#include <string>

#include <Poco/Data/RecordSet.h>
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"

namespace QVTemplate
{
namespace storage
{

// Walks the rows a read returned (none when it failed or matched nothing) and reads columns by
// name. A NULL or unconvertible column reads as 0 or the empty text instead of throwing.
class CStoreRows
{
public:
    explicit CStoreRows(DIDoruduzorOru::DBModules::CDbProcedureAdaptor& adaptor);

    // Moves to the next row (the first on the first call); false past the last.
    bool Next();

    int Int(const std::string& column) const;
    long long Int64(const std::string& column) const;
    float Float(const std::string& column) const;
    std::string Text(const std::string& column) const;

private:
    mutable Poco::SharedPtr<Poco::Data::RecordSet> m_spRows;
    bool m_bStarted;
};

} // namespace storage
} // namespace QVTemplate
