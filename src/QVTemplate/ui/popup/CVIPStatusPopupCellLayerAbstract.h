#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/user/CVip.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/base/Color.h"
#include "engine/layout/LayerLoader.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// One tier's row of the VIP status popup, a node of the popup's own layout: its name, the points
// it needs, its purchase multiplier and gift bonus duration, highlighted when it is the user's.
class CVIPStatusPopupCellLayerAbstract : public CBaseLayer,
                                         public controller::IStandardViewEvent,
                                         public TNodeBindable<CVIPStatusPopupCellLayerAbstract, engine::LayerLoader>
{
public:
    // The duration text of a tier without a gift bonus.
    static std::string m_strText;
    // The colour of the user's own row.
    static engine::Color3B s_ccViplColor;

    CVIPStatusPopupCellLayerAbstract();
    ~CVIPStatusPopupCellLayerAbstract() override;

    bool init() override { return Init(); }
    virtual void OnUpdated(Poco::SharedPtr<storage::CVip> tier, int userTier);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::Sprite* GetNormalBgSprite() const { return m_pNormalBgSprite; }
    engine::Sprite* GetHighlightBgSprite() const { return m_pHighlightBgSprite; }
    engine::Sprite* GetVIPSprite() const { return m_pVIPSprite; }
    CLabel* GetStatusLabel() const { return m_pStatusLabel; }
    CLabel* GetVIPPointLabel() const { return m_pVIPPointLabel; }
    CLabel* GetMultiplierLabel() const { return m_pMultiplierLabel; }
    CLabel* GetDurLabel() const { return m_pDurLabel; }

protected:
    engine::Sprite* m_pNormalBgSprite;
    engine::Sprite* m_pHighlightBgSprite;
    engine::Sprite* m_pVIPSprite;
    CLabel* m_pStatusLabel;
    CLabel* m_pVIPPointLabel;
    CLabel* m_pMultiplierLabel;
    CLabel* m_pDurLabel;
};

}} // namespace QVTemplate::ui
