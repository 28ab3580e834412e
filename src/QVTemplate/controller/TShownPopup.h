#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/EPopupEffects.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

// The popup view a controller shows: one reference while it is up, so a view that left with its
// scene never dangles, and the view's listeners cleared when the controller lets it go.
// SetListener is the view's setter of its view-event listener.
template <class View, void (View::*SetListener)(IStandardViewEvent*)>
class TShownPopup
{
public:
    TShownPopup() = default;
    TShownPopup(const TShownPopup&) = delete;
    TShownPopup& operator=(const TShownPopup&) = delete;
    ~TShownPopup() { Forget(); }

    View* Get() const { return m_pView; }

    // Takes the view, gives it the queue's id and the listener, adds it to the scene, shows it.
    void Show(View* view, long long popupId, engine::Scene* scene, IStandardViewEvent* listener)
    {
        Forget();
        m_pView = view;
        m_pView->retain();
        view->SetPopupId(popupId);
        (view->*SetListener)(listener);
        view->SetPopupListener(listener);
        scene->addChild(view);
        view->ShowPopup(ui::ePOPUP_EFFECT_SCALE_IN);
    }

    void Forget()
    {
        if (!m_pView)
            return;
        m_pView->SetPopupListener(nullptr);
        (m_pView->*SetListener)(nullptr);
        m_pView->release();
        m_pView = nullptr;
    }

private:
    View* m_pView = nullptr;
};

}} // namespace QVTemplate::controller
