/*
 * Differs from the other mini-game queries only in its name and the id that its records are
 * stamped with.
 */
#pragma once
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoMiniGame2Info : public TGetInfo<CGetInfoMiniGame2Info, CGetInfoMiniGameInfoBase>
{
public:
    inline static const std::string NAME{"minigame_2_info"};
    CGetInfoMiniGame2Info() : TGetInfo(CMiniGame::eMINIGAME_2) {}
};

}} // namespace QVTemplate::storage
