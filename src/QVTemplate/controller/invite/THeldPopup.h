#pragma once
#include "QVTemplate/ui/base/layer/EPopupEffects.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

// The popup view of a controller that talks to it through a handler of its own (SetHandler):
// one reference while held, and the handler cleared when the controller lets it go.
template <class View> class THeldPopup
{
public:
    THeldPopup() = default;
    THeldPopup(const THeldPopup&) = delete;
    THeldPopup& operator=(const THeldPopup&) = delete;
    ~THeldPopup() { Release(); }

    View* Get() const { return m_pView; }

    // Takes the view, gives it the queue's id, adds it to the scene and scales it in.
    void Show(View* view, long long popupId, engine::Scene* scene)
    {
        Release();
        m_pView = view;
        view->retain();
        view->SetPopupId(popupId);
        scene->addChild(view);
        view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    }

    void Release()
    {
        if (!m_pView)
            return;
        m_pView->SetHandler(nullptr);
        m_pView->release();
        m_pView = nullptr;
    }

private:
    View* m_pView = nullptr;
};

}} // namespace QVTemplate::controller
