// Edits whose text is kept as GBK: a pasted character that GBK cannot hold is
// not taken, so that what the edit shows once it is left is what is kept; a
// name allowed only ASCII gets its message for such a character too.
#include "common/messagerecorder.h"
#include "devices/ui/newelementgroupdlg.h"
#include "editorfixture.h"
#include "model/cregisterelement.h"
#include "model/ctextelement.h"
#include "pages/cregisterpage.h"
#include "pages/cscreenpage.h"
#include "pages/cstatictextpage.h"
#include "platform/gbk.h"
#include "platform/ui/eventcombobox.h"
#include "settings/ui/calarmcelledit.h"
#include "settings/ui/calarmlistctrl.h"
#include "settings/ui/calarmlistdlg.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace res;

namespace {

struct GbkEdits : EditorFixture {
    void SetUp() override
    {
        EditorFixture::SetUp();
        NewProject();
    }
    void TearDown() override
    {
        dialog.reset();
        EditorFixture::TearDown();
    }

    // Pastes `text` over the whole of `edit`, then moves the focus away.
    static void PasteAndLeave(QLineEdit* edit, const QString& text)
    {
        QWidget* top = edit->window();
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QApplication::focusWidget()->clearFocus();
    }

    std::unique_ptr<QWidget> dialog;
};

// A GBK-kept edit: how it is had, and the text the project keeps from it.
struct Row {
    const char* what;
    std::function<QLineEdit*(GbkEdits&)> open;
    std::function<QByteArray(GbkEdits&)> kept;
    const char* shown; // after pasting "a😀b" ("NO😀PE" into a name box)
};

const Row kRows[] = {
    {"screen description",
     [](GbkEdits& t) {
         t.frame->activateWindow();
         return t.view->m_pScreenPage->findChild<QLineEdit*>("1052");
     },
     [](GbkEdits& t) { return t.doc->FindScreen(t.doc->m_nCurrentScreen)->description; }, "ab"},
    {"static text",
     [](GbkEdits& t) {
         t.Place(ID_TOOL_STATIC_TEXT, {40, 40});
         return t.view->m_pStaticTextPage->findChild<QLineEdit*>("1002");
     },
     [](GbkEdits& t) {
         return static_cast<CTextElement*>(t.doc->GetElementList().back().element.get())->GetText();
     },
     "ab"},
    {"element name",
     [](GbkEdits& t) {
         t.Place(ID_TOOL_REGISTER, {40, 40});
         return t.view->m_pRegisterPage->findChild<platform::EventComboBox*>("1212")->lineEdit();
     },
     [](GbkEdits& t) {
         return static_cast<CRegisterElement*>(t.doc->GetElementList().back().element.get())->m_strElement;
     },
     nullptr},
    {"alarm text",
     [](GbkEdits& t) {
         auto* dlg = new CAlarmListDlg(*t.doc);
         t.dialog.reset(dlg);
         dlg->show();
         return static_cast<QLineEdit*>(dlg->Grid()->CellEdit());
     },
     [](GbkEdits& t) { return static_cast<CAlarmListDlg*>(t.dialog.get())->Grid()->State().Rows().at(0).text; },
     "ab"},
};

} // namespace

TEST_F(GbkEdits, WhatTheEditShowsIsWhatIsKept)
{
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.what);
        // Twice through the same door.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            QLineEdit* edit = r.open(*this);
            ASSERT_NE(edit, nullptr);
            const QByteArray before = r.kept(*this);
            PasteAndLeave(edit, r.shown ? QStringLiteral("a😀b") : QStringLiteral("NO😀PE"));
            const QByteArray kept = r.kept(*this);
            EXPECT_EQ(edit->text(), platform::FromGbk(kept));
            EXPECT_FALSE(kept.contains('?'));
            EXPECT_EQ(kept, r.shown ? QByteArray(r.shown) : before);
            dialog.reset();
        }
    }
}

TEST_F(GbkEdits, AnAsciiGroupNameRefusesWhatGbkCannotHold)
{
    for (const QString& name : {QStringLiteral("😀"), QStringLiteral("a😀b"), QStringLiteral("组")}) {
        SCOPED_TRACE(name.toStdString());
        MessageRecorder::Instance().Reset();
        CNewElementGroupDlg dlg(*doc);
        dlg.show();
        dlg.findChild<QLineEdit*>("1254")->setText("1");
        dlg.findChild<QLineEdit*>("1209")->setText(name);
        dlg.findChild<QPushButton*>("1")->click();
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{QStringLiteral("此元件组名格式错误!")});
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
}
