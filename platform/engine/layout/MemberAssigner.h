#pragma once
// Implemented by whatever a layout file binds named nodes to (the reader's owner, or a
// custom-class node for the nodes inside it). Return true when the name was taken.

#include "engine/base/Assert.h"

#include <cstring>

namespace engine {

class Node;
class Object;

class MemberAssigner
{
public:
    virtual ~MemberAssigner() = default;
    virtual bool onAssignMember(Object* target, const char* name, Node* node) = 0;
};

} // namespace engine

// Inside onAssignMember: binds `node` to `member` (a T* that holds one reference) when the
// target is this object and the name matches; a node of the wrong kind leaves the member
// as it is and raises the engine assertion.
#define ENGINE_BIND_MEMBER(TARGET, NAME, NODE, MEMBER_NAME, TYPE, MEMBER)                                        \
    if ((TARGET) == this && std::strcmp((NAME), (MEMBER_NAME)) == 0)                                            \
    {                                                                                                            \
        TYPE* bound_ = dynamic_cast<TYPE*>(NODE);                                                                \
        if (!bound_)                                                                                             \
        {                                                                                                        \
            ::engine::Assert::fail(__FILE__, __FUNCTION__, __LINE__);                                           \
            return false;                                                                                        \
        }                                                                                                        \
        bound_->retain();                                                                                        \
        if (MEMBER)                                                                                              \
            (MEMBER)->release();                                                                                 \
        (MEMBER) = bound_;                                                                                       \
        return true;                                                                                             \
    }
