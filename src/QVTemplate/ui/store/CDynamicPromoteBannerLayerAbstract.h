#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/timer/ITimerHandler.h"
#include "engine/layout/LayerLoader.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;
class CTimerLabel;
class IPromoteTimerHandler;

// One shop promotion above a product list: its texts and a countdown to its end on the server's
// clock. Layout files create it as a custom-class node whose children bind to it; the owner shows
// and hides it and rebuilds its list when told the countdown has ended.
class CDynamicPromoteBannerLayerAbstract : public CBaseLayer,
                                           public ITimerHandler,
                                           public controller::IStandardViewEvent,
                                           public TNodeBindable<CDynamicPromoteBannerLayerAbstract, engine::LayerLoader>
{
public:
    CDynamicPromoteBannerLayerAbstract();
    ~CDynamicPromoteBannerLayerAbstract() override;

    // Run once by the layout loader: the plain layer initialisation, no file of its own.
    bool init() override { return Init(); }

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    virtual void OnUpdated(Poco::SharedPtr<storage::CPromoInfo> promotion);
    virtual void SetPromoTimerHandler(IPromoteTimerHandler* handler);
    void TimeIsUp() override;

    engine::Sprite* GetBgSprite() const { return m_pBgSprite; }
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CLabel* GetSubtitleLabel() const { return m_pSubtitleLabel; }
    CLabel* GetDescLabel() const { return m_pDescLabel; }
    CTimerLabel* GetTimerLabel() const { return m_pTimerLabel; }

protected:
    engine::Sprite* m_pBgSprite;
    CLabel* m_pTitleLabel;
    CLabel* m_pSubtitleLabel;
    CLabel* m_pDescLabel;
    CTimerLabel* m_pTimerLabel;
    IPromoteTimerHandler* m_pPromoTimerHandler; // not owned
};

}} // namespace QVTemplate::ui
