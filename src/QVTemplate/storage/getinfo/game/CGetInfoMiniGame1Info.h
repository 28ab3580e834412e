/*
 * Binds the shared mini-game query to the first game's request name and id; the parsing is all
 * inherited.
 */
#pragma once
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

class CGetInfoMiniGame1Info : public TGetInfo<CGetInfoMiniGame1Info, CGetInfoMiniGameInfoBase>
{
public:
    inline static const std::string NAME{"minigame_1_info"};
    CGetInfoMiniGame1Info() : TGetInfo(CMiniGame::eMINIGAME_1) {}
};

}} // namespace QVTemplate::storage
