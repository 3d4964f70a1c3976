// Registers placed with the tool on the running editor.
#include "download/glyphtable.h"
#include "download/panelimagecompiler.h"
#include "download/protocolplugin.h"
#include "editor/editorfixture.h"
#include "model/cregisterelement.h"
#include "pages/cregisterpage.h"

#include <QLineEdit>

namespace {
// Adds to the editor fixture the group that a newly placed register is expected to be bound to.
struct RegisterPlacing : EditorFixture {
    // Skips groups without elements, since there would be no name to bind. The pointer leads into
    // the document's table and holds only while that table is unchanged; null means no such group.
    const ElementGroup* FirstWordGroup() const
    {
        for (const ElementGroup& g : doc->m_addressTable)
            if (g.width == 16 && !g.elements.empty())
                return &g;
        return nullptr;
    }
};
} // namespace

TEST_F(RegisterPlacing, ARegisterIsBoundToTheFirstWordGroupAndTakesItsPreset)
{
    NewProject();
    const ElementGroup* group = FirstWordGroup();
    ASSERT_NE(group, nullptr);
    PresetRegister preset;
    preset.kind = 2;
    preset.group = group->name;
    // A preset is matched by group and address, so both come from the element the tool will pick.
    preset.address = group->elements.front().address;
    preset.valueType = 2;
    preset.digits = 4;
    preset.decimals = 1;
    preset.rawUpper = 2000;
    preset.rawLower = -2000;
    preset.engUpper = 200;
    preset.engLower = -200;
    doc->m_presetRegisters = {preset};

    auto* reg = dynamic_cast<CRegisterElement*>(Place(res::ID_TOOL_REGISTER, {200, 100}));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->m_strGroup, group->name);
    EXPECT_EQ(reg->m_strElement, group->elements.front().name);
    EXPECT_EQ(reg->m_nDigits, 4);
    EXPECT_EQ(reg->m_nDecimals, 1);
    EXPECT_TRUE(reg->IsSigned());
    EXPECT_TRUE(reg->IsScaling());
    EXPECT_EQ(reg->m_nRawLower, -2000);
    EXPECT_EQ(reg->m_nEngUpper, 200);
    // Four digits with one decimal read "123.4", and the signed value type puts the minus in
    // front.
    EXPECT_EQ(reg->GetText(), "-123.4");
    // The page already shows the placed register, with the preset's raw minimum in its edit.
    EXPECT_EQ(view->m_pRegisterPage->findChild<QLineEdit*>(QStringLiteral("1005"))->text(), "-2000");

    // Without a preset it is left as placed; both download.
    doc->m_presetRegisters.clear();
    // A spot lower on the canvas, so the second register does not land on the first.
    const QPoint below(canvas->width() / 2, canvas->height() * 3 / 4);
    auto* plain = dynamic_cast<CRegisterElement*>(Place(res::ID_TOOL_REGISTER, below));
    ASSERT_EQ(doc->GetElementList().size(), 2u);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_strElement, group->elements.front().name);
    EXPECT_EQ(plain->GetText(), "12345");
    // The working list is committed before compiling, so both registers reach the compiler.
    ASSERT_TRUE(doc->CommitWorkingList());
    ProtocolPlugin plugin;
    ASSERT_TRUE(LoadProtocolPlugin(frame->m_strProgramFolder, doc->m_strDllName, plugin));
    GlyphTable glyphs;
    PanelImageCompiler compiler(*doc, &plugin, glyphs);
    // On failure the compiler's own error text is printed.
    EXPECT_TRUE(compiler.CompileScreens()) << compiler.Error().text.toStdString();
}
