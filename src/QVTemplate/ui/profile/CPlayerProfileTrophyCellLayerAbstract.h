/*
 * Declares the row for a single trophy. The earned flag is not stored: it is passed to
 * RefreshItem, which turns it into colours, pictures and visibility. Layout nodes, saved colours
 * and the image folder are the state its methods share.
 */
#pragma once
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/base/Color.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

// One trophy of the trophy grids: lit when the player earned it, dimmed otherwise.
class CPlayerProfileTrophyCellLayerAbstract : public CBaseLayer
{
public:
    static const std::string s_strCCBPath;

    CPlayerProfileTrophyCellLayerAbstract();
    ~CPlayerProfileTrophyCellLayerAbstract() override;

    static CPlayerProfileTrophyCellLayerAbstract* MakeLayerWithData(Poco::SharedPtr<storage::CTrophy> trophy,
                                                                    bool earned);
    bool Init() override;
    // Returns false when the base layer or the layout fails. A null trophy is no failure: the row
    // is then left as the layout made it.
    virtual bool InitWithData(Poco::SharedPtr<storage::CTrophy> trophy, bool earned);
    // Takes the labels' present colours as the normal ones, so it expects a row whose colours are
    // still those of the layout.
    virtual void RefreshItem(Poco::SharedPtr<storage::CTrophy> trophy, bool earned);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The picture of a trophy within the common folder, "_dim" when not earned.
    std::string TrophyImagePath(int trophyId, bool earned) const;
    const std::string& GetCommonFolder() const { return m_strCommonFolder; }
    // Returns the plain node; the caller casts it to a sprite or label as needed.
    engine::Node* GetMember(const std::string& name) const;

protected:
    // Has no slash at the end, so paths added to it begin with one.
    std::string m_strCommonFolder;
    // This and the next two are filled from the labels in RefreshItem and hold nothing of the
    // layout before that.
    engine::Color3B m_normalNameColor;
    engine::Color3B m_normalDescColor;
    engine::Color3B m_normalChipsColor;
    // Constant for the life of the cell. Name and description share one dimmed colour, and the
    // chips text has a lighter one.
    const engine::Color3B m_dimNameColor;
    const engine::Color3B m_dimDescColor;
    const engine::Color3B m_dimChipsColor;
    // The node pointers from here on are null until the layout is loaded, and the destructor
    // releases them.
    engine::Sprite* m_pNormalBgSprite = nullptr;
    engine::Sprite* m_pDimBgSprite = nullptr;
    engine::Sprite* m_pItemSprite = nullptr;
    engine::Sprite* m_pChipSprite = nullptr;
    engine::Label* m_pTrophyNameLabel = nullptr;
    engine::Label* m_pTrophyDescLabel = nullptr;
    engine::Label* m_pChipsDescLabel = nullptr;
};

CPlayerProfileTrophyCellLayerAbstract*
CreatePlayerProfileTrophyCellLayer(Poco::SharedPtr<storage::CTrophy> trophy, bool earned);

} // namespace ui
} // namespace QVTemplate
