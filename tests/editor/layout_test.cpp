// Every page and every dialog reads whole at the frame's size: each caption,
// each combo entry and the longest text each edit accepts has the room it
// needs.
#include "common/layoutcheck.h"
#include "editorwindows.h"
#include "pages/cpropertydlg.h"
#include "pages/cscreenpage.h"
#include "platform/numberformat.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>

using namespace res;

namespace {

using Texts = QMap<QString, QStringList>; // edit name: texts of which the widest is the longest

// The widest number texts of the value layer over 32 bits.
QStringList Number32()
{
    QStringList texts;
    for (platform::NumberFormat f : {platform::kHexNumber, platform::kUnsignedNumber, platform::kSignedNumber})
        texts << QString::fromLatin1(platform::NumberMinText(f, 32))
              << QString::fromLatin1(platform::NumberMaxText(f, 32));
    return texts;
}

// The texts of at most `bytes` GBK bytes: Chinese characters or digits.
QStringList Gbk(int bytes)
{
    return {QString(bytes / 2, QChar(0x6C49)), QString(bytes, QLatin1Char('0'))};
}

// An element page's texts: its position within the panel, and its own.
Texts ElementPage(Texts own)
{
    own.insert(QStringLiteral("1029"), {QStringLiteral("192")});
    own.insert(QStringLiteral("1030"), {QStringLiteral("64")});
    return own;
}

// The longest accepted texts of the edits of each window, by edit name.
const QMap<QString, Texts>& LongestTexts()
{
    const QStringList station = {QStringLiteral("255")}, screen = {QStringLiteral("65535")},
                      count = {QStringLiteral("2")}, width = {QStringLiteral("192")}, height = {QStringLiteral("64")};
    static const QMap<QString, Texts> texts = {
        // Pages.
        {"140", {{"1052", Gbk(20)}, {"1053", screen}, {"1054", screen}}},
        {"134", ElementPage({{"1002", Gbk(24)}})},
        {"135", ElementPage({{"1002", station}})},
        {"136", ElementPage({{"1061", station},
                             {"1070", count},
                             {"1068", {"10"}},
                             {"1069", {"10"}},
                             {"1071", Number32()},
                             {"1005", Number32()},
                             {"1167", Number32()},
                             {"1001", Number32()}})},
        {"139", ElementPage({{"1002", width}, {"1003", height}})},
        {"141", ElementPage({{"1061", station}})},
        {"137", ElementPage({{"1040", width},
                             {"1041", height},
                             {"1066", Number32()},
                             {"1067", Number32()},
                             {"1004", station},
                             {"1006", count}})},
        {"138", ElementPage({{"1040", width},
                             {"1041", height},
                             {"1066", Number32()},
                             {"1067", Number32()},
                             {"1015", {"190"}},
                             {"1024", screen},
                             {"1061", station},
                             {"1070", count}})},
        {"133", ElementPage({{"1002", station},
                             {"1003", screen},
                             {"1000", Number32()},
                             {"1070", count},
                             {"1206", Number32()},
                             {"1005", Number32()}})},
        // Dialogs.
        {"deviceinfo", {{"1000", screen}, {"1220", Gbk(20)}}},
        {"devicename", {{"1000", Gbk(20)}}},
        {"newelement",
         {{"1138", Gbk(10)},
          {"1001", {"FFFF.F"}},
          {"1267", screen},
          {"1142", {"8"}},
          {"1139", {"10000"}},
          {"1140", {"177777", "65535", "FFFF"}}}},
        {"newelementgroup", {{"1209", Gbk(10)}, {"1254", count}}},
        {"presetregister",
         {{"1068", {"10"}},
          {"1069", {"10"}},
          {"1070", count},
          {"1259", Number32()},
          {"1260", Number32()},
          {"1261", Number32()},
          {"1262", Number32()}}},
        {"pagerange", {{"1057", station}, {"1058", station}}},
        {"pingset", {{"1143", {"FFFF"}}}},
        {"copyscreen", {{"1136", screen}}},
        {"newscreen", {{"1133", screen}, {"1001", Gbk(20)}}},
        {"screenproperties", {{"1052", Gbk(20)}, {"1053", screen}, {"1054", screen}}},
        {"alarmlist", {{"1061", station}}},
        {"copyregister", {{"1233", station}, {"1237", station}, {"1124", {"16"}}, {"1244", {"16"}}}},
        {"elementselect", {{"1237", station}}},
        {"globalbuttons",
         {{"1002", station},
          {"1003", screen},
          {"1000", Number32()},
          {"1070", count},
          {"1206", Number32()},
          {"1005", Number32()}}},
        {"passwordlevel",
         {{"1000", {"0000"}},
          {"1001", {"0000"}},
          {"1002", {"0000"}},
          {"1003", {"0000"}},
          {"1004", {"0000"}},
          {"1005", {"0000"}}}},
        {"systemsettings",
         {{"1118", screen}, {"1122", screen}, {"1251", {"1000"}}, {"1250", {"99999999"}}, {"1061", station}}},
    };
    return texts;
}

layoutcheck::LongestText LongestIn(const QString& window)
{
    const Texts texts = LongestTexts().value(window);
    return [texts](const QLineEdit* edit) { return layoutcheck::WidestText(edit, texts.value(edit->objectName())); };
}

} // namespace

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
