/*
 * Gives the shared mini-game query the third game's name and id, which must be changed together to
 * stay a pair.
 */
#pragma once
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoMiniGame3Info : public TGetInfo<CGetInfoMiniGame3Info, CGetInfoMiniGameInfoBase>
{
public:
    inline static const std::string NAME{"minigame_3_info"};
    CGetInfoMiniGame3Info() : TGetInfo(CMiniGame::eMINIGAME_3) {}
};

}} // namespace QVTemplate::storage
