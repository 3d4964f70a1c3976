/*
 * Places one element with each of six tools and checks which address each is bound to. The
 * fixture's document receives the elements, BoundOf reads group, element and width back from each
 * entry, and the test compares them with the first address table group of that width. The list is
 * then committed and its screens compiled with the device's protocol plugin.
 */
#include "download/glyphtable.h"
#include "download/panelimagecompiler.h"
#include "download/protocolplugin.h"
#include "editorfixture.h"
#include "model/cchartelement.h"
#include "model/cfunctionkeyelement.h"
#include "model/cindicatorlampelement.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"

using namespace res;

namespace {

using PlacedElements = EditorFixture;

// The address fields of an element of any addressed kind.
struct Bound {
    QByteArray group, element;
    int width = -1;
};

// The cast is unchecked, so the caller must choose E from the entry's type.
template <class E> Bound BoundOf(const CPanelElement* e)
{
    auto* typed = static_cast<const E*>(e);
    return {typed->m_strGroup, typed->m_strElement, typed->m_nDataWidth};
}

Bound BoundOf(const ElementRef& ref)
{
    switch (ref.type) {
    case kFunctionKey:
        return BoundOf<CFunctionKeyElement>(ref.element.get());
    case kIndicatorLamp:
        return BoundOf<CIndicatorLampElement>(ref.element.get());
    case kRegister:
        return BoundOf<CRegisterElement>(ref.element.get());
    case kText:
        return BoundOf<CTextElement>(ref.element.get());
    case kChart:
        return BoundOf<CChartElement>(ref.element.get());
    }
    // A type without a case gives empty names and width -1 rather than a wrong cast.
    return {};
}

TEST_F(PlacedElements, AreBoundToTheFirstElementOfTheirWidthAndDownload)
{
    NewProject();
    const int tools[] = {ID_TOOL_LAMP,     ID_TOOL_FUNCTION_KEY, ID_TOOL_DYNAMIC_TEXT,
                         ID_TOOL_REGISTER, ID_TOOL_BAR_GRAPH,    ID_TOOL_TREND_CHART};
    // The six land at x = 3, 63, 123, 183, 243 and 303.
    int x = 3;
    for (int tool : tools) {
        ASSERT_NE(Place(tool, {x, 3}), nullptr);
        x += 60;
    }
    const ElementList list = doc->GetElementList();
    ASSERT_EQ(list.size(), std::size(tools));
    for (const ElementRef& ref : list) {
        const Bound b = BoundOf(ref);
        SCOPED_TRACE(testing::Message() << "type " << ref.type << " width " << b.width);
        const ElementGroup* first = nullptr;
        // The loop runs on after a match; the test of first keeps the earliest group.
        for (const ElementGroup& g : doc->m_addressTable)
            if (!first && g.width == b.width)
                first = &g;
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(first->elements.empty());
        EXPECT_EQ(b.group, first->name);
        EXPECT_EQ(b.element, first->elements.front().name);
    }

    ASSERT_TRUE(doc->CommitWorkingList());
    ProtocolPlugin plugin;
    ASSERT_TRUE(LoadProtocolPlugin(frame->m_strProgramFolder, doc->m_strDllName, plugin));
    GlyphTable glyphs;
    PanelImageCompiler compiler(*doc, &plugin, glyphs);
    EXPECT_TRUE(compiler.CompileScreens()) << compiler.Error().text.toStdString();
}

} // namespace
