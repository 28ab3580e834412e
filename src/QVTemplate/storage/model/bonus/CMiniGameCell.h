/*
 * Defines a cell as a reward type with an amount; a new one has type none and amount 0 until
 * CMiniGame::ProcessCells fills it.
 */
#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One cell of a mini-game board.
class CMiniGameCell
{
public:
    enum EMiniGameCellType
    {
        eMINIGAMECELL_NONE = 0,
        eMINIGAMECELL_CHIP = 1,
        eMINIGAMECELL_GOLD = 2,
    };

    virtual ~CMiniGameCell() = default;
    QV_RECORD_FIELD(EMiniGameCellType, CellType, eMINIGAMECELL_NONE)
    QV_RECORD_FIELD(int, Amount, 0)
};

}} // namespace QVTemplate::storage
