/*
 * Shows the result of a sit-and-go game by switching between two layers of one layout. MakePopup
 * passes the place and prize to Init, which loads the layout, picks the layer by place and fills
 * just the nodes of that layer. The nodes are bound by onAssignMember during loading, so the
 * choice has to come after it.
 */
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"

#include <cstdio>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CSitNGoResultPopup::s_strCCBPath = "ccb/SitNGoResultPopup.ccbi";

CSitNGoResultPopup* CSitNGoResultPopup::MakePopup(int place, long long prize)
{
    CSitNGoResultPopup* popup = new CSitNGoResultPopup();
    // The outcome of Init decides whether the popup is handed out.
    return AutoreleasedIf(popup, popup->Init(place, prize));
}

CSitNGoResultPopup::CSitNGoResultPopup()
    : m_pWinResultLayer(nullptr), m_pLoseResultLayer(nullptr), m_pCupSprite(nullptr), m_pChipLabel(nullptr),
      m_pPlaceLabel(nullptr)
{
}

CSitNGoResultPopup::~CSitNGoResultPopup()
{
    QV_RELEASE_MEMBER(m_pWinResultLayer);
    QV_RELEASE_MEMBER(m_pLoseResultLayer);
    QV_RELEASE_MEMBER(m_pCupSprite);
    QV_RELEASE_MEMBER(m_pChipLabel);
    QV_RELEASE_MEMBER(m_pPlaceLabel);
}

bool CSitNGoResultPopup::Init(int place, long long prize)
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Places 1, 2 and 3 count as wins. Place 4 does, like 0 or a negative number, fall to the
    // losing layer, which shows the number as it is.
    const bool won = place >= 1 && place <= 3;
    // Both layers are set explicitly, so the result does not depend on which one the layout left
    // visible.
    if (m_pWinResultLayer)
        m_pWinResultLayer->setVisible(won);
    if (m_pLoseResultLayer)
        m_pLoseResultLayer->setVisible(!won);
    if (won)
    {
        char cup[256];
        // The place picks the picture: place 2 ends in cup_2.png. The range check above keeps the
        // number within 1 to 3, so a file is needed for those three alone. snprintf cuts a path
        // longer than 255 characters instead of overrunning the buffer.
        std::snprintf(cup, sizeof(cup), "media/%s/popup/4aii_SitAndGo_description/cup/cup_%d.png",
                      Config::s_strCommonImgFolderName.c_str(), place);
        utils::CCommonUtil::SetSpriteTexture(m_pCupSprite, cup, "");
        // The prize is shown on a win only; on a loss the argument is unused.
        if (m_pChipLabel)
            m_pChipLabel->setString(
                utils::CStringUtil::FormatNumber(prize, utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, Config::s_iChipBase));
    }
    else if (m_pPlaceLabel)
        m_pPlaceLabel->setString(std::to_string(place));
    return true;
}

bool CSitNGoResultPopup::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The two layers are plain engine layers, and the quoted names must match the layout.
    ENGINE_BIND_MEMBER(target, name, node, "WinResultLayer", engine::Layer, m_pWinResultLayer);
    ENGINE_BIND_MEMBER(target, name, node, "LoseResultLayer", engine::Layer, m_pLoseResultLayer);
    ENGINE_BIND_MEMBER(target, name, node, "CupSprite", engine::Sprite, m_pCupSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ChipLabel", CLabel, m_pChipLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlaceLabel", CLabel, m_pPlaceLabel);
    // Names not taken above are reported as unassigned, without asking the base popup.
    return false;
}

}} // namespace QVTemplate::ui
