#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Asks the server to settle pending trophies; its reply is not read.
class CGetInfoUserPendTrophyList : public TGetInfo<CGetInfoUserPendTrophyList>
{
public:
    inline static const std::string NAME{"user_pend_trophy_list"};

    bool ProcessResponse(Json::Value&) override { return true; }
};

}} // namespace QVTemplate::storage
