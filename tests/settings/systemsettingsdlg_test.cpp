// The system settings dialog offscreen: the saver and control-register
// rules, the number fields as they are typed, OK's checks, and what reaches
// the document, the project file and block 0 of the panel image.
#include "common/messagerecorder.h"
#include "download/compileerror.h"
#include "download/imageblocks.h"
#include "model/projectfile.h"
#include "platform/ddxprompt.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/namelabel.h"
#include "platform/ui/textspinbutton.h"
#include "settings/ui/csystemsettingsdlg.h"
#include "settingsfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The dialog works on the fixture's own document, which OnOK writes to. A test therefore sets the
// document's fields before it calls Open, and its dialogs, being locals of the test body, are gone
// before the document is.
class SystemSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The device comes first, since the values after it rest on it: saver screen 7 is the
        // number of the second screen it adds. Password 1234 and timeout 500 lie within the
        // fields' ranges, so OK passes unless a test spoils a field.
        FillSettingsDevice(doc);
        doc.m_nProjectPassword = 1234;
        doc.m_nTimeout = 500;
        doc.m_nSaverTime = 2;
        doc.m_nSaverMode = 0;
        doc.m_nSaverScreen = 7;
        // Port 1 is RS485 in this dialog and 0 is RS232, while the register-copy entries count
        // RS485 as 0.
        doc.m_nDefaultPort = 1;
    }

    std::unique_ptr<CSystemSettingsDlg> Open(bool addressTableMode = true)
    {
        return std::make_unique<CSystemSettingsDlg>(doc, addressTableMode);
    }

    // Drops the element list, picks `name` and closes it as a click does.
    static void PickElement(CSystemSettingsDlg& d, const QString& name)
    {
        d.m_elementBox->showPopup();
        // The name must be in the group now shown: findText gives -1 for one that is not, which
        // would clear the selection instead of failing here.
        d.m_elementBox->setCurrentIndex(d.m_elementBox->findText(name));
        d.m_elementBox->hidePopup();
        // Runs what closing the list may have queued, so that the checks after a pick see the
        // dialog settled.
        QCoreApplication::processEvents();
    }

    static QStringList Messages() { return MessageRecorder::Instance().texts; }

    CZR24TextDoc doc;
};

} // namespace

TEST_F(SystemSettingsTest, OpensFromTheDocument)
{
    doc.m_strControlGroup = "E";
    doc.m_strControlElement = "E6";
    doc.m_bAutoSwitchScreen = 1;
    // Differs from the default port 1, so the radio checked below tells which of the two ports the
    // dialog took.
    doc.m_nControlPort = 0;
    auto d = Open(false);
    EXPECT_EQ(d->m_groupBox->count(), 2) << "16-bit groups only";
    EXPECT_EQ(d->m_groupBox->currentText(), "E");
    EXPECT_EQ(d->m_elementBox->currentText(), "E6");
    EXPECT_EQ(d->m_autoSwitchText->text(), "对应  E6");
    EXPECT_TRUE(d->m_rs232->isChecked()) << "the control register's port while a flag is set";
    EXPECT_TRUE(d->m_groupBox->isEnabled());
    EXPECT_FALSE(d->m_stationEdit->isEnabled()) << "the station only in address-table mode";
    EXPECT_TRUE(d->m_clearCheck->isEnabled());
    EXPECT_EQ(d->m_passwordEdit->text(), "1234");
    EXPECT_EQ(d->m_timeoutEdit->text(), "500");
    EXPECT_EQ(d->m_saverTimeBox->currentIndex(), 2);
    EXPECT_TRUE(d->m_showScreen->isChecked());
    EXPECT_EQ(d->m_saverScreenEdit->text(), "7");
    // The dialog is not shown in this test, so isVisible would be false for its children whatever
    // their state; isVisibleTo tells whether the spin button would appear along with the dialog.
    EXPECT_FALSE(d->m_passwordSpin->isVisibleTo(d.get()));

    // A control group no longer in the table: the first 16-bit group and its first element.
    doc.m_strControlGroup = "Gone";
    // The element is still "E6" in the document, but the fallback group D has no such name, so the
    // choice falls to D0. The auto-switch flag is still set, which is why its text is filled.
    auto other = Open();
    EXPECT_EQ(other->m_groupBox->currentText(), "D");
    EXPECT_EQ(other->m_elementBox->currentText(), "D0");
    EXPECT_EQ(other->m_autoSwitchText->text(), "对应  D0");
    EXPECT_TRUE(other->m_stationEdit->isEnabled());
}

TEST_F(SystemSettingsTest, SaverRules)
{
    doc.m_nSaverTime = 9; // from a file: no entry in the box
    auto d = Open();
    EXPECT_EQ(d->m_saverTimeBox->currentIndex(), -1);
    d->OnOK();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // The box has no selection to read the time from, yet the 9 comes through: confirming the
    // dialog untouched keeps a value it cannot show.
    EXPECT_EQ(d->Values().saverTime, 9);

    // "无" with saver mode 0: the screen edit enabled, both radios not; the
    // first selection change disables the edit.
    doc.m_nSaverTime = 0;
    auto none = Open();
    EXPECT_TRUE(none->m_saverScreenEdit->isEnabled());
    EXPECT_FALSE(none->m_showScreen->isEnabled());
    EXPECT_FALSE(none->m_backlightOff->isEnabled());
    none->OnSelchangeSaverTime();
    EXPECT_FALSE(none->m_saverScreenEdit->isEnabled());
    none->m_saverTimeBox->setCurrentIndex(3);
    // The test calls the handler itself after setting the index, so it does not rest on which of
    // the box's signals is connected.
    none->OnSelchangeSaverTime();
    EXPECT_TRUE(none->m_saverScreenEdit->isEnabled());
    none->m_backlightOff->click();
    // Switching the backlight off needs no screen number, so mode 1 disables the edit although a
    // saver time is chosen.
    EXPECT_FALSE(none->m_saverScreenEdit->isEnabled());
    EXPECT_EQ(none->Values().saverMode, 1);
    EXPECT_FALSE(none->m_showScreen->isChecked());
    // The two saver modes exclude each other, however they are laid out.
    none->m_showScreen->click();
    EXPECT_TRUE(none->m_saverScreenEdit->isEnabled());
    EXPECT_EQ(none->Values().saverMode, 0);
    EXPECT_FALSE(none->m_backlightOff->isChecked());
}

TEST_F(SystemSettingsTest, NumberFieldsRefuseWhatTheyCannotHold)
{
    // One dialog serves the whole table, so the rows depend on their order: a refused text gives
    // way to the last accepted one. "x" in the timeout field shows 900 because the row before it
    // put 900 there, not the 500 it opened with.
    auto d = Open();
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* shown;
        bool prompt;
    } cases[] = {
        {d->m_passwordEdit, "123456789", "1234", true},
        {d->m_passwordEdit, "10000", "1234", true},
        {d->m_passwordEdit, "9999", "9999", false},
        {d->m_passwordEdit, "0", "0", false},
        {d->m_stationEdit, "0", "1", true},
        {d->m_stationEdit, "256", "1", true},
        {d->m_stationEdit, "255", "255", false},
        {d->m_homeScreenEdit, "0", "1", true},
        {d->m_homeScreenEdit, "65536", "1", true},
        {d->m_homeScreenEdit, "65535", "65535", false},
        {d->m_saverScreenEdit, "0", "7", true},
        {d->m_timeoutEdit, "1001", "500", true},
        {d->m_timeoutEdit, "9", "9", false}, // on the way to 900
        {d->m_timeoutEdit, "900", "900", false},
        {d->m_timeoutEdit, "x", "900", true},
    };
    for (const auto& c : cases) {
        // Recorded messages pile up, so without the reset a row that expects no prompt would see
        // that of an earlier row.
        MessageRecorder::Instance().Reset();
        // setText emits textChanged but not textEdited, so the refusal has to work on changes of
        // the text, not on keystrokes alone.
        c.edit->setText(c.typed);
        EXPECT_EQ(c.edit->text(), c.shown) << c.edit->objectName().toStdString() << " " << c.typed;
        EXPECT_EQ(!Messages().isEmpty(), c.prompt) << c.edit->objectName().toStdString() << " " << c.typed;
    }
    // The last password and station texts accepted above, 0 and 255: refused texts leave no trace
    // in the values.
    EXPECT_EQ(d->Values().password, 0);
    EXPECT_EQ(d->Values().station, 255);
}

TEST_F(SystemSettingsTest, OkChecksEveryFieldBeforeWriting)
{
    auto d = Open();
    d->m_encryptCheck->click();
    d->m_passwordEdit->setText("4321");
    // A timeout too low may be the start of a longer number, so the field lets 50 stand and the
    // lower bound of 100 is checked at OK. Above 1000, more digits cannot help, and the field
    // refuses at once.
    d->m_timeoutEdit->setText("50"); // may stand while typing
    d->OnOK();
    EXPECT_EQ(Messages(), QStringList{platform::PromptIntegerRange(100, 1000)});
    EXPECT_NE(d->result(), QDialog::Accepted);
    // The password and the encrypt check were valid, yet they stay out because of the timeout: the
    // checks are finished before the first write, so a refused OK leaves no half-changed document.
    EXPECT_EQ(doc.m_nProjectPassword, 1234) << "nothing reaches the document";
    EXPECT_EQ(doc.m_bEncryptProject, 0);
    EXPECT_EQ(doc.m_nTimeout, 500);

    // The same dialog goes on after the refusal, and the password and check entered before it are
    // still there to be written.
    d->m_timeoutEdit->setText("150");
    d->OnOK();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(doc.m_nProjectPassword, 4321);
    EXPECT_EQ(doc.m_bEncryptProject, 1);
    EXPECT_EQ(doc.m_nTimeout, 150);
}

TEST_F(SystemSettingsTest, ControlRegisterChoices)
{
    auto d = Open();
    d->m_reportCheck->click();
    // The report goes to the element after the chosen one: the dialog opened on D0, so the text
    // names D1.
    EXPECT_EQ(d->m_reportText->text(), "对应  D1");
    EXPECT_TRUE(d->m_elementBox->isEnabled());
    PickElement(*d, "D1");
    EXPECT_EQ(d->m_reportText->text(), "对应  D2");
    EXPECT_TRUE(d->m_reportCheck->isChecked());
    // The last element has no register after it: the report check clears.
    PickElement(*d, "D2");
    EXPECT_FALSE(d->m_reportCheck->isChecked());
    EXPECT_EQ(d->m_reportText->text(), "");
    EXPECT_EQ(d->Values().element, "D2");

    d->m_autoSwitchCheck->click();
    EXPECT_EQ(d->m_autoSwitchText->text(), "对应  D2");
    EXPECT_TRUE(d->m_clearCheck->isEnabled());
    // The box lists the 16-bit groups, so index 1 is E, the fifth group of the address table. A
    // row of the box is not an index into the table.
    d->m_groupBox->setCurrentIndex(1);
    d->OnSelchangeElementGroup();
    EXPECT_EQ(d->m_elementBox->currentText(), "E5");
    EXPECT_EQ(d->m_autoSwitchText->text(), "对应  E5");

    // Typing an element's full name drops the list; closing it accepts the name.
    d->m_elementBox->lineEdit()->setText("E6");
    d->OnEditchangeElementName("E6");
    EXPECT_TRUE(d->m_elementBox->IsDroppedDown());
    d->m_elementBox->hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->Values().element, "E6");
    EXPECT_EQ(d->m_autoSwitchText->text(), "对应  E6");

    // The report check was cleared when D2 was picked, so this click clears the remaining flag and
    // the controls are disabled. The choice of E6 is kept and still stored below.
    d->m_autoSwitchCheck->click();
    EXPECT_FALSE(d->m_clearCheck->isEnabled());
    EXPECT_FALSE(d->m_groupBox->isEnabled()) << "neither flag set";
    EXPECT_TRUE(d->m_rs485->isChecked()) << "the default port shown at opening";
    d->OnOK();
    // Values reach the document in two steps: OnOK writes some itself, such as the password and
    // timeout, and the opener then passes Values() to StoreOpenerValues. A caller that wants the
    // control register's choices stored makes both calls.
    syssettings::StoreOpenerValues(d->Values(), doc);
    EXPECT_EQ(doc.m_nControlPort, 1);
    EXPECT_EQ(doc.m_strControlGroup, "E");
    EXPECT_EQ(doc.m_strControlElement, "E6");
    EXPECT_EQ(doc.m_bAutoSwitchScreen, 0);
    EXPECT_EQ(doc.m_bReportScreen, 0);
}

TEST_F(SystemSettingsTest, TheLastElementOfAGroupTakesNoReportOnAnyPath)
{
    // Three ways lead to a chosen element with the report wanted: the document at opening, a typed
    // name, and a click on the check. Each is tried with D1, which D2 follows, and with D2, the
    // last, where the check must end clear.
    const struct {
        const char* path;
        const char* element;
        bool reported;
        const char* text;
    } cases[] = {
        {"opening", "D1", true, "对应  D2"}, {"opening", "D2", false, ""},      {"typed", "D1", true, "对应  D2"},
        {"typed", "D2", false, ""},          {"click", "D1", true, "对应  D2"}, {"click", "D2", false, ""},
    };
    for (const auto& c : cases) {
        const QByteArray path = c.path;
        // Set again on each pass, because the pass before stored its own choices in the document.
        doc.m_strControlGroup = "D";
        // The typed path opens on D0 with the report set, so the text and check must change
        // through the typed name and not be right from opening.
        doc.m_strControlElement = path == "typed" ? QByteArray("D0") : QByteArray(c.element);
        doc.m_bReportScreen = path == "click" ? 0 : 1;
        auto d = Open();
        if (path == "typed") {
            // A name typed with nothing selected in the closed list.
            d->m_strTyped = c.element;
            d->m_elementBox->setCurrentIndex(-1);
            d->OnSelchangeElementName(false);
        } else if (path == "click") {
            d->m_reportCheck->click();
        }
        EXPECT_EQ(d->m_reportCheck->isChecked(), c.reported) << c.path << " " << c.element;
        EXPECT_EQ(d->m_reportText->text(), QString::fromUtf8(c.text)) << c.path << " " << c.element;
        d->OnOK();
        syssettings::StoreOpenerValues(d->Values(), doc);
        // The stored flag is checked as well as the box: a report without a following element must
        // not reach the document.
        EXPECT_EQ(doc.m_bReportScreen, c.reported ? 1 : 0) << c.path << " " << c.element;
        EXPECT_EQ(doc.m_strControlElement, c.element) << c.path;
    }
}

TEST_F(SystemSettingsTest, TableWithoutWordGroups)
{
    // Keeps M, W and G, the first three groups the fixture adds, and drops D and E, the ones 16
    // bits wide.
    doc.m_addressTable.resize(3); // the bit groups only
    auto d = Open();
    EXPECT_EQ(d->m_groupBox->count(), 0);
    EXPECT_EQ(d->m_elementBox->count(), 0);
    d->m_autoSwitchCheck->click();
    // With no element to name, the click is undone at once, so neither flag can be set without a
    // register.
    EXPECT_FALSE(d->m_autoSwitchCheck->isChecked());
    d->m_reportCheck->click();
    EXPECT_FALSE(d->m_reportCheck->isChecked());
    EXPECT_FALSE(d->m_elementBox->isEnabled());
}

TEST_F(SystemSettingsTest, StoredValuesReachTheFileAndBlockZero)
{
    // The document names no control group, so the dialog falls back to D and D0, the names
    // expected from the file below. The default address-table mode leaves the station field
    // enabled.
    auto d = Open();
    d->m_homeScreenEdit->setText("7");
    d->m_stationEdit->setText("3");
    d->m_saverTimeBox->setCurrentIndex(4);
    d->OnSelchangeSaverTime();
    d->m_reportCheck->click();
    d->m_autoSwitchCheck->click();
    // Must follow the auto-switch click: the clear check is disabled while that flag is off, and
    // click() does nothing on a disabled button.
    d->m_clearCheck->click();
    d->m_rs232->click();
    d->m_passwordEdit->setText("4321");
    d->m_encryptCheck->click();
    d->OnOK();
    ASSERT_EQ(d->result(), QDialog::Accepted);
    syssettings::StoreOpenerValues(d->Values(), doc);
    EXPECT_EQ(doc.m_bDirty, 1);

    QByteArray file;
    AddressContext ctx;
    // The context holds a pointer to the document's table, not a copy, so the document has to
    // outlive its use.
    ctx.table = &doc.m_addressTable;
    ASSERT_EQ(WriteProjectFile(doc, ctx, 1, file), 0);
    CZR24TextDoc back;
    ASSERT_EQ(ReadProjectFile(file, back, nullptr,
                              [this](CZR24TextDoc& b) {
                                  // The reader asks this callback for the address table; it gives
                                  // the one the names were chosen from and returns 0 for success.
                                  b.m_addressTable = doc.m_addressTable;
                                  return 0;
                              }),
              0);
    EXPECT_EQ(back.m_nHomeScreen, 7);
    EXPECT_EQ(back.m_nStation, 3);
    EXPECT_EQ(back.m_nSaverTime, 4);
    EXPECT_EQ(back.m_nSaverMode, 0);
    EXPECT_EQ(back.m_nSaverScreen, 7);
    EXPECT_EQ(back.m_bAutoSwitchScreen, 1);
    EXPECT_EQ(back.m_bReportScreen, 1);
    EXPECT_EQ(back.m_bClearAfterSwitch, 1);
    EXPECT_EQ(back.m_nControlPort, 0);
    EXPECT_EQ(back.m_strControlGroup, "D");
    EXPECT_EQ(back.m_strControlElement, "D0");
    EXPECT_EQ(back.m_bEncryptProject, 1);
    EXPECT_EQ(back.m_nProjectPassword, 4321);
    EXPECT_EQ(back.m_nTimeout, 500);

    // Block 0 in numeric mode: no plug-in, the control areas stay empty.
    HeaderInputs in;
    in.addressTableMode = false;
    PanelBlock block;
    CompileError error;
    ASSERT_TRUE(BuildHeaderBlock(doc, in, block, error));
    // Points into the block's own data, so the block must stay alive and unchanged while the bytes
    // are read.
    const uint8_t* b = block.data.data();
    // Two-byte values are stored low byte first, and screens are given by index from 0, not by
    // number: 7 becomes 1.
    EXPECT_EQ(b[2] | b[3] << 8, 1) << "the home screen 7 is the second screen";
    EXPECT_EQ(b[74], 4 | 2 | 1);
    EXPECT_EQ(b[76], 0);
    // The image holds a time in seconds, while the document and the file hold the chosen row of
    // the box, here 4.
    EXPECT_EQ(b[90] | b[91] << 8, doc.ScreenSaverSeconds());
    EXPECT_EQ(b[92] | b[93] << 8, 1) << "the saver screen's index";
    // 4321 needs both bytes, 225 in the low and 16 in the high one (16 * 256 + 225), so swapped or
    // cut bytes would show.
    EXPECT_EQ(b[94] | b[95] << 8, 4321);
}
