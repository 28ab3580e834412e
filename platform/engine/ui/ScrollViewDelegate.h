/*
 * Lets an object follow a scroll view; callbacks it does not override do nothing.
 */
#pragma once

namespace engine {

class ScrollView;

class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

} // namespace engine
