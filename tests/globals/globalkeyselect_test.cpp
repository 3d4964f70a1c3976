/*
 * Checks which keys CGlobalKeySelectDlg offers and which code it hands back. The used buttons go
 * into m_buttons before InitKeys fills the combo box "1021", and accept() then turns the selected
 * row into m_nKeyCode. KeyText looks the expected captions up from key codes, so the cases hold
 * codes and no texts.
 */
#include "model/panelkeys.h"
#include "res/stringtable.h"
#include "settings/ui/cglobalkeyselectdlg.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {
GlobalButton OnKey(int code)
{
    GlobalButton b;
    b.keyCode = code;
    return b;
}
QString KeyText(int code)
{
    return res::LoadString(panelkeys::GlobalKeyTextId(code));
}
} // namespace

TEST(GlobalKeySelect, OffersTheFreeKeys)
{
    struct Case {
        std::vector<int> used;
        bool alarms;
        // Rows expected, then the codes whose texts stand in the first and last row. Codes 0 to 23
        // make 24 rows, less the used ones: with 22 and 18 taken, 22 rows stay.
        int count, first, last;
    };
    const Case cases[] = {
        {{}, false, 24, 22, 9},       // F1 first, ALM last
        {{}, true, 23, 22, 13},       // no ALM beside alarm records
        {{22, 18}, false, 22, 16, 9}, // F1 and 0 taken: F2 first
        {{9}, false, 23, 22, 13},     // ALM taken
        {{40, -1}, false, 24, 22, 9}, // codes outside the table take nothing
    };
    for (const Case& c : cases) {
        CGlobalKeySelectDlg dlg;
        for (int code : c.used)
            dlg.m_buttons.push_back(OnKey(code));
        dlg.InitKeys(c.alarms);
        auto* list = dlg.findChild<QComboBox*>(QStringLiteral("1021"));
        ASSERT_EQ(list->count(), c.count);
        EXPECT_EQ(list->itemText(0), KeyText(c.first));
        EXPECT_EQ(list->itemText(c.count - 1), KeyText(c.last));
        // Nothing was picked, so this also shows that InitKeys leaves the first row selected.
        dlg.accept();
        EXPECT_EQ(dlg.m_nKeyCode, c.first);
    }
}

TEST(GlobalKeySelect, ChosenTextMapsBackToItsCode)
{
    for (int code : {11, 13, 23, 15, 7}) {
        CGlobalKeySelectDlg dlg;
        dlg.InitKeys(false);
        auto* list = dlg.findChild<QComboBox*>(QStringLiteral("1021"));
        list->setCurrentIndex(list->findText(KeyText(code)));
        dlg.accept();
        EXPECT_EQ(dlg.m_nKeyCode, code);
    }
    // Every key taken: nothing listed, the code stays '→'.
    CGlobalKeySelectDlg full;
    for (int code = 0; code < 24; ++code)
        full.m_buttons.push_back(OnKey(code));
    full.InitKeys(false);
    EXPECT_EQ(full.findChild<QComboBox*>(QStringLiteral("1021"))->count(), 0);
    full.accept();
    EXPECT_EQ(full.m_nKeyCode, 5);
}
