// Opening and closing the editor many times leaves nothing behind. This executable is linked
// with LeakSanitizer where the toolchain has it, which checks the heap at exit.
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace EditorTestSupport;

namespace
{
void collect(juce::Component& component,
             std::vector<juce::Component::SafePointer<juce::Component>>& all)
{
    all.emplace_back(&component);
    for (auto* child : component.getChildren())
        collect(*child, all);
}
} // namespace

TEST(EditorLifetimeTest, FiftyOpeningsLeaveNothingBehind)
{
    TheGrindleAudioProcessor processor;

    for (int opening = 0; opening < 50; ++opening)
    {
        std::vector<juce::Component::SafePointer<juce::Component>> components;
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
            collect(*editor, components);
            ASSERT_GE(components.size(), 15u);
            (void)editor->createComponentSnapshot(editor->getLocalBounds());
        }
        for (const auto& component : components)
            ASSERT_EQ(component.getComponent(), nullptr) << "opening " << opening;
    }

    // A closed editor keeps no listener on the parameters: changing them now would reach freed
    // attachments and the sanitizer or the pending-message dispatch would trip over them.
    for (auto* param : processor.getParameters())
        param->setValueNotifyingHost(0.3f);
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ(parameter(processor, "p0").value.load(), 0.3f);
}
