#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

// A list cell's content with three looks from its layout file: normal, selected and disabled,
// each a background sprite and a layer (any may be missing). A repeated request for the shown
// look changes nothing, so a subclass that shows or hides a node itself keeps that until the
// look changes.
class CTableCellLayer : public CBaseLayer
{
public:
    enum EState
    {
        eSTATE_NONE = 0,
        eSTATE_NORMAL = 1,
        eSTATE_SELECTED = 2,
        eSTATE_DISABLED = 3,
    };

    CTableCellLayer();
    ~CTableCellLayer() override;

    // The base layer's Init; subclasses load their cell layout after it.
    bool Init() override;

    virtual void SetState(EState state);
    virtual const EState& GetState() const;
    virtual EState& GetState();
    virtual engine::Sprite* GetNormalBgSprite() const;
    virtual engine::Sprite* GetNormalBgSprite();
    virtual engine::Sprite* GetSelectedBgSprite() const;
    virtual engine::Sprite* GetSelectedBgSprite();
    virtual engine::Sprite* GetDisabledBgSprite() const;
    virtual engine::Sprite* GetDisabledBgSprite();
    virtual engine::Layer* GetNormalLayer() const;
    virtual engine::Layer* GetNormalLayer();
    virtual engine::Layer* GetSelectedLayer() const;
    virtual engine::Layer* GetSelectedLayer();
    virtual engine::Layer* GetDisabledLayer() const;
    virtual engine::Layer* GetDisabledLayer();
    virtual void ShowNormalState();
    virtual void ShowSelectedState();
    virtual void ShowDisabledState();
    virtual void HideAllState();

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

private:
    void ShowPair(engine::Sprite* background, engine::Layer* layer);

    EState m_eState;
    engine::Sprite* m_pNormalBgSprite;
    engine::Sprite* m_pSelectedBgSprite;
    engine::Sprite* m_pDisabledBgSprite;
    engine::Layer* m_pNormalLayer;
    engine::Layer* m_pSelectedLayer;
    engine::Layer* m_pDisabledLayer;
};

}} // namespace QVTemplate::ui
