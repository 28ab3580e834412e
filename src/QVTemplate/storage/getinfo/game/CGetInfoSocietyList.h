/*
 * Queries the on-line players and keeps them as plain values in one shared list.
 */
#pragma once
#include "QVTemplate/storage/model/game/CSociety.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

typedef std::vector<CSociety> CSocietyList;
typedef Poco::SharedPtr<CSocietyList> CSocietyListPtr;

// Players on line, held by value.
class CGetInfoSocietyList : public TGetInfo<CGetInfoSocietyList>
{
public:
    inline static const std::string NAME{"society_list"};

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(CSocietyListPtr, SocietyList, m_pSocietyList)

private:
    // Copies of this pointer share the list, so a holder also sees players that a later reply
    // appends.
    CSocietyListPtr m_pSocietyList{new CSocietyList};
};

}} // namespace QVTemplate::storage
