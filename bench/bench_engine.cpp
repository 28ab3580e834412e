// Frame cost of a busy scene: 1,000 nodes, 200 of them running actions, stepped for 600
// frames at 60 Hz per iteration. "frame" is the time of one frame.

#include "engine/base/Director.h"
#include "engine/ui/Label.h"
#include "engine/actions/motion/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/motion/RotateBy.h"
#include "engine/nodes/Scene.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/motion/FadeIn.h"
#include "engine/actions/motion/FadeOut.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Builds the scene that BM_EngineFrame steps. With 1000 nodes there are 100 labels, 900 sprites
// and 20 holders; the first holder is made at i = 0, so no label or sprite hangs directly on the
// scene. The 200 animated nodes fill the first four holders. The actions keep a reference to
// callbacks, which must outlive them.
Scene* buildScene(int nodes, int animated, int& callbacks)
{
    Scene* scene = Scene::create();
    Node* parent = scene;
    for (int i = 0; i < nodes; ++i)
    {
        Node* n = (i % 10 == 0) ? static_cast<Node*>(Label::create("1,050", "Arial", 20)) : Sprite::create();
        n->setPosition(float(i % 640), float(i % 960));
        n->setContentSize(Size(20, 20));
        // A few levels deep: groups of 50 under a holder.
        if (i % 50 == 0)
        {
            Node* holder = Node::create();
            scene->addChild(holder);
            parent = holder;
        }
        parent->addChild(n, i % 3, i);
        if (i < animated)
        {
            // One round lasts 1.05 s, or 63 frames. The two moves cancel out and the fades pair
            // up, so nodes do not drift away however long the run is; only the rotation adds up,
            // by 90 a round.
            auto* seq = Sequence::create({MoveBy::create(0.3f, Point(10, 0)), RotateBy::create(0.2f, 90),
                                          FadeOut::create(0.1f), FadeIn::create(0.1f), DelayTime::create(0.05f),
                                          CallFunc::create([&callbacks] { ++callbacks; }),
                                          MoveBy::create(0.3f, Point(-10, 0))});
            n->runAction(RepeatForever::create(seq));
        }
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state)
{
    Director* d = Director::getInstance();
    d->reset();
    int callbacks = 0;
    d->runWithScene(buildScene(1000, 200, callbacks));
    // One untimed frame, so first-frame work stays out of the figure.
    d->step(1.0f / 60.0f);
    for (auto _ : state)
    {
        for (int f = 0; f < 600; ++f)
            d->step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(callbacks);
    // The inverted rate is time divided by 600 frames per iteration: 1.2 s per iteration shows as
    // 2 ms.
    state.counters["frame"] =
        benchmark::Counter(600, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Must come before callbacks goes out of scope, as the scene's lambdas refer to that local.
    d->reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);

} // namespace
