#pragma once
#include <string>
#include "QVTemplate/storage/model/bonus/CMiniGameCell.h"

namespace QVTemplate { namespace storage {

// One mini-game outcome as the screens show it.
class CMiniGameResult
{
public:
    typedef CMiniGameCell::EMiniGameCellType EMiniGameCellType;

    virtual ~CMiniGameResult() = default;
    QV_RECORD_FIELD(EMiniGameCellType, CellType, CMiniGameCell::eMINIGAMECELL_NONE)
    QV_RECORD_FIELD(std::string, ImagePath)
    QV_RECORD_FIELD(std::string, BigImagePath)
    QV_RECORD_FIELD(int, Amount, 0)
    QV_RECORD_FIELD(int, RewardIndex, -1)
    QV_RECORD_FIELD(bool, IsWin, false)
};

}} // namespace QVTemplate::storage
