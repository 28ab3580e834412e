#pragma once
// Source and destination blend factors, with the usual GL values.

namespace engine {

constexpr unsigned kBlendZero = 0;
constexpr unsigned kBlendOne = 1;
constexpr unsigned kBlendSrcAlpha = 0x0302;
constexpr unsigned kBlendOneMinusSrcAlpha = 0x0303;
constexpr unsigned kBlendDstAlpha = 0x0304;
constexpr unsigned kBlendOneMinusDstAlpha = 0x0305;

struct BlendFunc
{
    unsigned src = kBlendOne;
    unsigned dst = kBlendOneMinusSrcAlpha;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

} // namespace engine
