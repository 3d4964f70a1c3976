// Every page and every dialog reads whole at the frame's size: each caption,
// each combo entry and the longest text each edit accepts has the room it
// needs.
#include "common/layoutcheck.h"
#include "editorwindows.h"
#include "longesttexts.h"
#include "pages/cpropertydlg.h"
#include "pages/cscreenpage.h"
#include "platform/numberformat.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>

using namespace res;

using longesttexts::LongestIn;

struct LayoutTest : EditorFixture {
    CPropertyDlg* ShownPage() const { return editorwindows::ShownPage(view); }
    // The cut controls of the page shown, each line after the page's name.
    QStringList ShownPageCuts(const QString& state = QString())
    {
        QApplication::processEvents();
        QStringList cuts;
        CPropertyDlg* page = ShownPage();
        checkedPages << page->objectName();
        for (const QString& cut : layoutcheck::CutControls(page, LongestIn(page->objectName())))
            cuts << page->objectName() + state + QLatin1Char(' ') + cut;
        // Edits that stand one above the other have one width: the spins of
        // X and Y line up on every element page, and so do the picture's
        // width and height.
        const struct {
            const char* page; // "" on every element page
            const char* upper;
            const char* lower;
        } columns[] = {{"", "1029", "1030"}, {"139", "1002", "1003"}};
        for (const auto& [only, upper, lower] : columns) {
            if (*only ? page->objectName() != QLatin1String(only) : page == view->m_pScreenPage)
                continue;
            const auto* a = page->findChild<QLineEdit*>(QString::fromLatin1(upper));
            const auto* b = page->findChild<QLineEdit*>(QString::fromLatin1(lower));
            if (!a || !b)
                cuts << page->objectName() + state + QStringLiteral(" has no edits %1 and %2").arg(upper, lower);
            else if (a->width() != b->width())
                cuts << page->objectName() + state +
                            QStringLiteral(" %1 %2 px wide, %3 %4 px")
                                .arg(upper)
                                .arg(a->width())
                                .arg(lower)
                                .arg(b->width());
        }
        return cuts;
    }
    QSet<QString> checkedPages;
};

TEST_F(LayoutTest, EveryPageReadsWholeAtTheFrameSize)
{
    NewProject();
    frame->show();
    ASSERT_EQ(frame->frameGeometry().width(), CMainFrame::FrameWidthForDpi(96)); // offscreen: 96 dpi
    QStringList cuts = ShownPageCuts();                                          // the screen page
    editorwindows::PictureFile picture(files);
    ASSERT_TRUE(picture.Saved());
    for (const auto& p : editorwindows::kPlacements) {
        ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
        cuts << ShownPageCuts();
        if (p.command == ID_TOOL_BAR_GRAPH) {
            // Two registers: the name list holds pairs of names.
            ShownPage()->findChild<QLineEdit*>(QStringLiteral("1006"))->setText(QStringLiteral("2"));
            auto* names = ShownPage()->findChild<QComboBox*>(QStringLiteral("1212"));
            ASSERT_TRUE(names->itemText(0).contains(',')) << names->itemText(0).toStdString();
            cuts << ShownPageCuts(QStringLiteral("/2 registers"));
        }
    }
    // The function key page shows other rows for each function.
    for (const char* function : editorwindows::kKeyFunctions) {
        auto* radio = ShownPage()->findChild<QAbstractButton*>(function);
        radio->click();
        ASSERT_TRUE(radio->isChecked()) << function;
        cuts << ShownPageCuts(QStringLiteral("/") + function);
    }
    EXPECT_EQ(checkedPages.size(), 9);
    EXPECT_EQ(cuts.join('\n').toStdString(), "");
}

// Dialogs: made as their commands make them, opened, and checked as they show.
TEST_F(LayoutTest, EveryDialogReadsWholeAtTheFrameSize)
{
    NewProject();
    frame->show();
    editorwindows::Dialogs dialogs(*this);
    QStringList cuts;
    for (const auto& d : dialogs.Cases()) {
        std::unique_ptr<QDialog> dlg = d.open();
        dlg->show();
        QApplication::processEvents();
        if (dlg->width() > frame->width() || dlg->height() > frame->height())
            cuts << QStringLiteral("%1 larger than the frame").arg(d.name);
        for (const QString& cut : layoutcheck::CutControls(dlg.get(), LongestIn(d.name)))
            cuts << QString::fromLatin1(d.name) + QLatin1Char(' ') + cut;
        for (const QString& function : QString::fromLatin1(d.functions).split(' ', Qt::SkipEmptyParts)) {
            auto* radio = dlg->findChild<QAbstractButton*>(function);
            radio->click();
            ASSERT_TRUE(radio->isChecked()) << d.name << function.toStdString();
            QApplication::processEvents();
            for (const QString& cut : layoutcheck::CutControls(dlg.get(), LongestIn(d.name)))
                cuts << QString::fromLatin1(d.name) + QLatin1Char('/') + function + QLatin1Char(' ') + cut;
        }
    }
    EXPECT_EQ(cuts.join('\n').toStdString(), "");
}

// System settings keeps its size while names are typed into its element box,
// and the texts that name the element read whole.
TEST_F(LayoutTest, SystemSettingsKeepsItsSizeWhileANameIsTyped)
{
    NewProject();
    frame->show();
    CSystemSettingsDlg dlg(*doc, true, frame);
    dlg.show();
    for (const char* flag : {"1014", "1015"}) // auto-switch and report: the names show
        dlg.findChild<QAbstractButton*>(flag)->click();
    layoutcheck::SettleLayouts();
    const QSize opened = dlg.size();
    QLineEdit* name = dlg.findChild<QComboBox*>(QStringLiteral("1212"))->lineEdit();
    QStringList changes;
    for (const char* typed : {"HR1", "HR12", "HR123", "HR9"}) {
        name->setFocus(Qt::TabFocusReason);
        name->selectAll();
        QTest::keyClicks(name, QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        layoutcheck::SettleLayouts();
        if (dlg.size() != opened)
            changes << QStringLiteral("%1: %2 x %3 px, opened %4 x %5 px")
                           .arg(QString::fromLatin1(typed))
                           .arg(dlg.width())
                           .arg(dlg.height())
                           .arg(opened.width())
                           .arg(opened.height());
        for (const QString& cut : layoutcheck::CutControls(&dlg, LongestIn(QStringLiteral("systemsettings"))))
            changes << QString::fromLatin1(typed) + QLatin1Char(' ') + cut;
    }
    EXPECT_EQ(changes.join('\n').toStdString(), "");
}
