#pragma once
#include "engine/layout/LabelLoader.h"

namespace QVTemplate { namespace ui {

// Loader of CLabel nodes: a default the label's class set wins over the file's font, size,
// colour, opacity and alignments; every other property is the engine label loader's.
class CLabelLoader : public engine::LabelLoader
{
public:
    static CLabelLoader* loader();

    void onHandlePropTypeFloatScale(engine::Node* node, engine::Node* parent, const char* name, float value,
                                    engine::LayoutReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent, const char* name, int value,
                                        engine::LayoutReader* reader) override;
    void onHandlePropTypeByte(engine::Node* node, engine::Node* parent, const char* name, unsigned char value,
                              engine::LayoutReader* reader) override;
    void onHandlePropTypeColor3(engine::Node* node, engine::Node* parent, const char* name,
                                const engine::Color3B& value, engine::LayoutReader* reader) override;
    void onHandlePropTypeFont(engine::Node* node, engine::Node* parent, const char* name, const char* value,
                              engine::LayoutReader* reader) override;

protected:
    engine::Node* createNode(engine::Node* parent, engine::LayoutReader* reader) override;
};

}} // namespace QVTemplate::ui
