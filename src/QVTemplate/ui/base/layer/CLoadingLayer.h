#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace ui {

// The modal loading overlay: its layout file's waiting animation, swallowing every touch at -500
// so nothing under it (popups included) is reached while a request runs.
class CLoadingLayer : public CBaseLayer
{
public:
    static std::string s_strCCBPath;
    static constexpr int kTouchPriority = -500;

    // Takes a new overlay: after Init(s_strCCBPath) under deferred release, or freed and null.
    static CLoadingLayer* InitFromLayout(CLoadingLayer* layer);

    using CBaseLayer::Init;
    virtual bool Init(std::string path);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
};

// A new overlay from s_strCCBPath under deferred release; null when its file cannot be read.
CLoadingLayer* CreateLoadLayer();

}} // namespace QVTemplate::ui
