/*
 * Declares the grid of game groups, which is complete as soon as InitWithData succeeds. Two
 * parallel lists describe the rows, and a touched row is reported to the popup by its index.
 */
#pragma once
#include "QVTemplate/ui/profile/CPlayerProfileGridTabLayer.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneLayerCellAbstract.h"

#include <string>
#include <vector>

namespace QVTemplate
{
namespace ui
{

// Tab 3 of the profile popup on an all-in-one core: the four game groups; touching one opens
// its trophies. It asks the server for nothing.
class CPlayerProfileTrophyAllInOneLayerAbstract : public CPlayerProfileGridTabLayer
{
public:
    static const std::string s_strCCBPath;
    // Takes the picture path and the title, in that order. A null pointer leaves the rows without
    // a group layer.
    static CPlayerProfileTrophyAllInOneLayerCellAbstract* (*s_fpCreatePlayerProfileTrophyAllInOneCellLayer)(
        const std::string&, const std::string&);

    CPlayerProfileTrophyAllInOneLayerAbstract();

    static CPlayerProfileTrophyAllInOneLayerAbstract* MakeLayerWithData(storage::CPlayerPtr player,
                                                                        IProfilePopupControlHandler* handler);
    // Returns false when the tab's own start fails; the lists are then not filled and no grid is
    // shown.
    bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    const std::vector<std::string>& GetPictures() const { return m_pictures; }
    const std::vector<std::string>& GetTitles() const { return m_titles; }

protected:
    // Entry i belongs to the same group as m_titles[i], and i is also that group's gamble id.
    std::vector<std::string> m_pictures;
    std::vector<std::string> m_titles;
};

CPlayerProfileTrophyAllInOneLayerAbstract*
CreatePlayerProfileTrophyAllInOneLayer(storage::CPlayerPtr player, IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
