#pragma once

namespace QVTemplate { namespace ui {

// Marks T as a node class layout files may name, created by TNodeBindableLoader<T, L>.
template <class T, class L> class TNodeBindable
{
public:
    virtual ~TNodeBindable() {}
};

}} // namespace QVTemplate::ui
