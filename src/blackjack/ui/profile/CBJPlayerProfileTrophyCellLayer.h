#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileTrophyCellLayerAbstract.h"

namespace blackjack
{
namespace ui
{

// A trophy of the trophy tab with the game's trophy pictures and chip icons.
class CBJPlayerProfileTrophyCellLayer : public QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract
{
public:
    static QVTemplate::ui::CPlayerProfileTrophyCellLayerAbstract*
    MakeLayerWithData(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned);

    bool InitWithData(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned) override;
    void RefreshItem(Poco::SharedPtr<QVTemplate::storage::CTrophy> trophy, bool earned) override;
};

} // namespace ui
} // namespace blackjack
