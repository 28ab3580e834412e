#pragma once
#include <type_traits>
#include <utility>

#include "QVTemplate/controller/IPopupListener.h"
#include "engine/nodes/Scene.h"

namespace QVTemplate { namespace controller {

// The view a popup controller has on screen. Attach puts a freshly built view up the way every
// Run does (the queue's popup id, the close listener, added to the scene) and refuses a missing
// view or scene: the Run then answers false, so the queue marks the entry closed instead of
// waiting for a close that never comes. One reference is held while the view is up and dropped
// when it closes, so a view that left with its scene never dangles and never calls back into a
// controller that is gone.
template <class TView>
class TPopupView : public IPopupListener
{
public:
    TPopupView() : m_pView(nullptr) {}
    ~TPopupView() override { Forget(); }
    TPopupView(const TPopupView&) = delete;
    TPopupView& operator=(const TPopupView&) = delete;

    bool Attach(TView* view, long long popupId, engine::Scene* scene)
    {
        if (!view || !scene)
            return false;
        Forget();
        view->retain();
        m_pView = view;
        view->SetPopupId(popupId);
        view->SetPopupListener(this);
        scene->addChild(view);
        return true;
    }

    // Closes the view if one is up (it tells the queue as it leaves).
    void Close()
    {
        if (!m_pView)
            return;
        TView* view = m_pView;
        view->retain();
        view->Close();
        Forget();
        view->release();
    }

    void Forget()
    {
        if (!m_pView)
            return;
        m_pView->SetPopupListener(nullptr);
        ClearViewEvents(m_pView, 0);
        m_pView->release();
        m_pView = nullptr;
    }

    void OnPopupClose() override { Forget(); }

    TView* Get() const { return m_pView; }
    TView* operator->() const { return m_pView; }
    explicit operator bool() const { return m_pView != nullptr; }

private:
    // Views that report to a view-event listener stop reporting once forgotten.
    template <class T>
    static auto ClearViewEvents(T* view, int) -> decltype(view->SetStardardViewEventListener(nullptr), void())
    {
        view->SetStardardViewEventListener(nullptr);
    }
    template <class T> static void ClearViewEvents(T*, long) {}

    TView* m_pView;
};

}} // namespace QVTemplate::controller
