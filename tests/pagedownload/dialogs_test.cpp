/*
 * Drives the station dialog and the page range dialog as a user would, through child widgets
 * looked up by control number, where "1" is OK and "2" is Cancel. Both dialogs are built on
 * references to the caller's ints, and the tests check that these change on OK with good input and
 * stay as they were otherwise. Prompts land in the process-wide MessageRecorder, so the table
 * tests reset it before each case.
 */
#include "common/messagerecorder.h"
#include "download/ui/cpagerangedlg.h"
#include "download/ui/cpingsetdlg.h"
#include "platform/ddxprompt.h"
#include "res/stringtable.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void Click(QDialog& dlg, const char* id)
{
    dlg.findChild<QPushButton*>(QString::fromLatin1(id))->click();
}

QLineEdit* Edit(QDialog& dlg, const char* id)
{
    return dlg.findChild<QLineEdit*>(QString::fromLatin1(id));
}
} // namespace

TEST(PingSetDlg, OkReadsOneHexByte)
{
    struct Case {
        const char* text;
        bool accepted;
        int station; // after the dialog, from 7
        bool notHexMessage;
    };
    // Values up to FF are stored, so "1a" gives 26 and "0001" gives 1, while empty text counts as
    // 0. A hex number above FF, such as "100", is refused without a message. Text with a character
    // that is no hex digit, a space or minus sign included, is refused with one.
    const Case cases[] = {
        {"1a", true, 26, false},  {"FF", true, 255, false},  {"", true, 0, false},   {"0001", true, 1, false},
        {"100", false, 7, false}, {"FFFF", false, 7, false}, {"G1", false, 7, true}, {" 1", false, 7, true},
        {"-1", false, 7, true},   {"汉", false, 7, true},
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        int station = 7;
        CPingSetDlg dlg(station);
        dlg.show();
        Edit(dlg, "1143")->setText(QString::fromUtf8(c.text));
        Click(dlg, "1");
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.text;
        EXPECT_EQ(station, c.station) << c.text;
        EXPECT_EQ(MessageRecorder::Instance().texts,
                  c.notHexMessage ? QStringList{res::LoadString(61229)} : QStringList{})
            << c.text;
    }
}

TEST(PingSetDlg, FifthCharacterCannotBeTypedAndCancelStoresNothing)
{
    int station = 7;
    CPingSetDlg dlg(station);
    dlg.show();
    // Separate key events meet the length limit one at a time: "1234" fills the field and the "5"
    // is dropped.
    QTest::keyClicks(Edit(dlg, "1143"), QStringLiteral("12345"));
    EXPECT_EQ(Edit(dlg, "1143")->text(), QStringLiteral("1234"));
    Click(dlg, "2");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(station, 7);
}

TEST(PageRangeDlg, OpensOnTheOwnersRangeAndOkStoresIt)
{
    int start = 40, end = 40;
    {
        CPageRangeDlg dlg(start, end);
        EXPECT_EQ(Edit(dlg, "1057")->text(), QStringLiteral("40"));
        EXPECT_EQ(Edit(dlg, "1058")->text(), QStringLiteral("40"));
        Edit(dlg, "1057")->setText(QStringLiteral("5"));
        Edit(dlg, "1058")->setText(QStringLiteral("255"));
        Click(dlg, "1");
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 255);
    {
        // Opened on the ints the first dialog wrote, so it starts at 5; the 9 typed here is
        // dropped by Cancel.
        CPageRangeDlg dlg(start, end);
        EXPECT_EQ(Edit(dlg, "1057")->text(), QStringLiteral("5"));
        Edit(dlg, "1057")->setText(QStringLiteral("9"));
        Click(dlg, "2");
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    EXPECT_EQ(start, 5);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST(PageRangeDlg, OpensWithTheStartPageSelectedSoTypingReplacesIt)
{
    int start = 40, end = 40;
    // One dialog serves both rounds, so the second exec() must select the start page anew: typing
    // 12 over the stored 7 has to give "12", not "712".
    CPageRangeDlg dlg(start, end);
    for (const char* typed : {"7", "12"}) { // and again on its next opening
        QStringList seen;
        // Queued before exec() blocks, and run by the dialog's own event loop.
        QTimer::singleShot(0, &dlg, [&dlg, &seen, typed] {
            // Without an active window there may be no focus widget; the typing is then skipped
            // and the empty list fails the comparison below.
            if (QTest::qWaitForWindowActive(&dlg)) {
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
                seen << Edit(dlg, "1057")->text() << Edit(dlg, "1058")->text();
            }
            QTest::keyClick(dlg.windowHandle(), Qt::Key_Return); // OK, the default button
            if (dlg.isVisible())
                dlg.reject(); // a refused range keeps it open
        });
        EXPECT_EQ(dlg.exec(), QDialog::Accepted);
        EXPECT_EQ(seen, (QStringList{typed, "40"}));
        EXPECT_EQ(start, QByteArray(typed).toInt());
    }
    EXPECT_EQ(end, 40);
    EXPECT_TRUE(MessageRecorder::Instance().texts.isEmpty());
}

TEST(PageRangeDlg, RefusesFieldsOutsideThePagesEndPageFirst)
{
    struct Case {
        const char* start;
        const char* end;
        QString prompt;
    };
    const Case cases[] = {
        {"40", "256", platform::PromptIntegerRange(0, 255)},
        {"300", "40", platform::PromptIntegerRange(0, 255)},
        {"-1", "40", platform::PromptUnsigned()},
        {"40", "x", platform::PromptUnsigned()},
        {"", "40", platform::PromptUnsigned()},
        {"999", "999", platform::PromptIntegerRange(0, 255)}, // one prompt: the end page's
    };
    for (const Case& c : cases) {
        MessageRecorder::Instance().Reset();
        int start = 40, end = 40;
        CPageRangeDlg dlg(start, end);
        dlg.show();
        Edit(dlg, "1057")->setText(QString::fromLatin1(c.start));
        Edit(dlg, "1058")->setText(QString::fromLatin1(c.end));
        Click(dlg, "1");
        // The result of a dialog still open is 0, the same value as Rejected, so this tells only
        // that OK did not accept.
        EXPECT_NE(dlg.result(), QDialog::Accepted) << c.start << ' ' << c.end;
        EXPECT_EQ(MessageRecorder::Instance().texts, QStringList{c.prompt}) << c.start << ' ' << c.end;
        EXPECT_EQ(start, 40);
        EXPECT_EQ(end, 40);
    }
}
