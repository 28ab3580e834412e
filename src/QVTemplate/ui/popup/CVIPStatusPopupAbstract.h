#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CHitZone;
class CLabel;
class CVIPStatusPopupCellLayerAbstract;

// The VIP status popup: the rows of tiers 1 to 5 (nodes of its own layout), the points still
// missing to the next tier and a shop zone whose presses go to the listener.
class CVIPStatusPopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CVIPStatusPopupAbstract* MakePopup();

    CVIPStatusPopupAbstract();
    ~CVIPStatusPopupAbstract() override;

    using CPopupLayer::Init;
    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual const CVIPStatusPopupCellLayerAbstract* GetVIP1Layer() const { return m_pVIPLayers[0]; }
    virtual CVIPStatusPopupCellLayerAbstract* GetVIP1Layer() { return m_pVIPLayers[0]; }
    virtual const CVIPStatusPopupCellLayerAbstract* GetVIP2Layer() const { return m_pVIPLayers[1]; }
    virtual CVIPStatusPopupCellLayerAbstract* GetVIP2Layer() { return m_pVIPLayers[1]; }
    virtual const CVIPStatusPopupCellLayerAbstract* GetVIP3Layer() const { return m_pVIPLayers[2]; }
    virtual CVIPStatusPopupCellLayerAbstract* GetVIP3Layer() { return m_pVIPLayers[2]; }
    virtual const CVIPStatusPopupCellLayerAbstract* GetVIP4Layer() const { return m_pVIPLayers[3]; }
    virtual CVIPStatusPopupCellLayerAbstract* GetVIP4Layer() { return m_pVIPLayers[3]; }
    virtual const CVIPStatusPopupCellLayerAbstract* GetVIP5Layer() const { return m_pVIPLayers[4]; }
    virtual CVIPStatusPopupCellLayerAbstract* GetVIP5Layer() { return m_pVIPLayers[4]; }
    virtual const CLabel* GetDescLabel() const { return m_pDescLabel; }
    virtual CLabel* GetDescLabel() { return m_pDescLabel; }
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    // The row of tier 1 to 5; null for any other tier.
    CVIPStatusPopupCellLayerAbstract* GetVIPLayer(int tier);

    void OnClosePressed(engine::Object* sender, unsigned controlEvent) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    static constexpr int kTiers = 5;

    controller::IStandardViewEvent* m_pListener; // not owned
    CHitZone* m_pShopZone;
    CLabel* m_pDescLabel;
    CVIPStatusPopupCellLayerAbstract* m_pVIPLayers[kTiers];
};

}} // namespace QVTemplate::ui
