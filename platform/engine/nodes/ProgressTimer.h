/*
 * Holds a sprite with the settings that describe how much of it shows: type, percentage, midpoint,
 * bar change rate and direction. The setters only store their value, except that the sprite also
 * decides the node's content size and the percentage is clamped.
 */
#pragma once
// Shows part of a sprite by a percentage, radially or as a bar.

#include "engine/nodes/Node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node
{
public:
    enum class Type
    {
        Radial,
        Bar,
    };

    // The result is autoreleased, so a caller that keeps it must retain it. A null sprite is
    // accepted.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to [0, 100].
    virtual void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setMidpoint(const Point& p) { m_midpoint = p; }
    const Point& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Point& p) { m_barChangeRate = p; }
    const Point& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    std::string getDumpText() const override;

private:
    // Owned reference: retained in setSprite, released when replaced or in the destructor.
    Sprite* m_sprite = nullptr;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
