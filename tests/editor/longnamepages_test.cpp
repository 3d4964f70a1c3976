// The element pages with a device whose names are as long as its file
// allows: each page keeps within the main window, its boxes holding the
// names cut and its lists showing them whole within the screen.
#include "common/layoutcheck.h"
#include "editorwindows.h"
#include "pages/cpropertydlg.h"
#include "settings/settingsfixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

struct LongNamePages : EditorFixture {
    // Every control the page shows lies within the page, and the page within
    // the main window; the boxes showing a long name list it whole as far as
    // the screen lets them.
    void ExpectWithinTheFrame(const QStringList& names, const QString& state)
    {
        QApplication::processEvents();
        layoutcheck::SettleLayouts();
        CPropertyDlg* page = editorwindows::ShownPage(view);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE((page->objectName() + state).toStdString());
        const QRect inFrame(page->mapTo(frame, QPoint()), page->size());
        EXPECT_TRUE(frame->rect().contains(inFrame)) << inFrame.right() << " of " << frame->width();
        const QRect screen = frame->screen()->availableGeometry();
        for (QWidget* w : page->findChildren<QWidget*>()) {
            const bool control =
                qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLabel*>(w);
            if (!control || !w->isVisible() || qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            EXPECT_TRUE(page->rect().contains(QRect(w->mapTo(page, QPoint()), w->size())))
                << w->metaObject()->className() << ' ' << w->objectName().toStdString();
            auto* box = qobject_cast<QComboBox*>(w);
            if (!box || !names.contains(box->currentText()))
                continue;
            ++shownNames;
            box->showPopup();
            const QWidget* popup = box->view()->window();
            const int whole = box->view()->fontMetrics().horizontalAdvance(box->currentText());
            EXPECT_GE(popup->width(), std::min(whole, screen.width())) << box->objectName().toStdString();
            EXPECT_TRUE(screen.contains(popup->geometry())) << box->objectName().toStdString();
            box->hidePopup();
        }
    }
    int shownNames = 0;
};

TEST_F(LongNamePages, EveryPageKeepsWithinTheMainWindow)
{
    for (const LongNames& n : kLongNames) {
        SCOPED_TRACE(n.name);
        if (&n != kLongNames) { // a fresh editor for each device
            TearDown();
            SetUp();
        }
        NewProject();
        // The long names first of their kinds: a new element takes them.
        const ElementGroup coils = NamedGroup(n.group.chopped(1) + QChar(0x7EBF), n.element, 0);
        const ElementGroup words = NamedGroup(n.group, n.element);
        doc->m_addressTable.insert(doc->m_addressTable.begin(), {coils, words});
        const QStringList names = {platform::FromGbk(coils.name), n.group, n.element};
        frame->show();
        shownNames = 0;
        for (const auto& p : editorwindows::kPlacements) {
            ASSERT_NE(Place(p.command, p.at), nullptr) << p.command;
            ExpectWithinTheFrame(names, QString());
        }
        for (const char* function : editorwindows::kKeyFunctions) {
            editorwindows::ShownPage(view)->findChild<QAbstractButton*>(function)->click();
            ExpectWithinTheFrame(names, QStringLiteral("/") + function);
        }
        EXPECT_GT(shownNames, 0) << "the pages show the long names";
    }
}
