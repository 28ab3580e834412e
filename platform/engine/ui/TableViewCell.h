#pragma once
// A row (or grid slot) of a table view; reused through dequeueCell.

#include "engine/nodes/Node.h"

namespace engine {

class TableViewCell : public Node
{
public:
    static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;
    static TableViewCell* create();
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    // Called when the cell leaves the view for the reuse queue.
    virtual void reset() { m_idx = kInvalidIndex; }

private:
    unsigned m_idx = kInvalidIndex;
};

} // namespace engine
