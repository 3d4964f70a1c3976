/*
 * Edits a fixed set of password rows, each with a check box, a password box and a level box. The
 * constructor fills the controls from the caller's rows and Rows() reads them back. m_strPassword
 * holds the last accepted password of each row: each change of an edit is judged against it by
 * userpasswords::EditPassword, and the result goes back into the edit. Switching a row off resets
 * it to the default password and the lowest level.
 */
#include "settings/ui/cpasswordleveldlg.h"

#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/namedcontrol.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"
#include "settings/ui/ccharselectedit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using userpasswords::kRows;

// The three tables run in parallel by row and the numbers follow no order, so an entry must keep
// its place: row index 2 has check box 1022, password box 1002 and level box 1019.
const std::array<int, kRows> CPasswordLevelDlg::kCheckIds = {1014, 1015, 1022, 1020, 1024, 1025};
const std::array<int, kRows> CPasswordLevelDlg::kEditIds = {1000, 1001, 1002, 1003, 1004, 1005};
const std::array<int, kRows> CPasswordLevelDlg::kLevelIds = {1021, 1013, 1019, 1016, 1017, 1023};

CPasswordLevelDlg::CPasswordLevelDlg(const userpasswords::PasswordRows& rows, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("209"));
    setWindowTitle(QStringLiteral("密码(等级)设定"));
    platform::SelectFirstEditOnOpen(this);
    auto* group = new QGroupBox(QStringLiteral("密码(等级)设定"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("密码设定")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("等级设定")), 0, 3);
    for (int i = 0; i < kRows; ++i) {
        const userpasswords::PasswordRow& row = rows[size_t(i)];
        grid->addWidget(new QLabel(QStringLiteral("%1:").arg(i + 1)), i + 1, 0);
        auto* check = m_check[size_t(i)] = new QCheckBox;
        platform::Named(check, kCheckIds[size_t(i)]);
        auto* edit = m_edit[size_t(i)] = new CCharSelectEdit;
        platform::Named(edit, kEditIds[size_t(i)]);
        edit->setMaxLength(userpasswords::kPasswordLength);
        auto* level = m_level[size_t(i)] = new platform::EventComboBox;
        platform::Named(level, kLevelIds[size_t(i)]);
        level->addItems({QStringLiteral("低级"), QStringLiteral("中级"), QStringLiteral("高级")});
        grid->addWidget(check, i + 1, 1);
        grid->addWidget(edit, i + 1, 2);
        grid->addWidget(level, i + 1, 3);

        // A row that is off shows the default password, whatever the caller's row holds.
        m_strPassword[size_t(i)] = QString::fromLatin1(row.enabled ? row.password : userpasswords::kDefaultPassword);
        edit->setText(m_strPassword[size_t(i)]);
        // Levels count from 1 and list indexes from 0: level 3 selects index 2, 高级, and Rows()
        // adds the 1 back.
        level->setCurrentIndex(row.enabled ? row.level - 1 : 0);
        check->setChecked(row.enabled);
        edit->setEnabled(row.enabled);
        level->setEnabled(row.enabled);
        // Connected after the setText above, so filling the edit does not run OnChangePassword.
        connect(edit, &QLineEdit::textChanged, this, [this, i] { OnChangePassword(i); });
        connect(check, &QCheckBox::clicked, this, [this, i] { OnEnable(i); });
    }
    QDialogButtonBox* buttons = platform::NewOkCancelBox(this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    platform::SetReadingTabOrder(this);
}

int CPasswordLevelDlg::DoModal()
{
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

userpasswords::PasswordRows CPasswordLevelDlg::Rows() const
{
    userpasswords::PasswordRows rows;
    for (int i = 0; i < kRows; ++i) {
        rows[size_t(i)].enabled = m_check[size_t(i)]->isChecked();
        rows[size_t(i)].password = m_strPassword[size_t(i)].toLatin1();
        rows[size_t(i)].level = m_level[size_t(i)]->currentIndex() + 1;
    }
    return rows;
}

void CPasswordLevelDlg::OnChangePassword(int row)
{
    // setText below and in OnEnable emits textChanged again; without this guard the corrected text
    // would be edited a second time.
    if (m_bChanging)
        return;
    CCharSelectEdit* edit = m_edit[size_t(row)];
    const QString before = m_strPassword[size_t(row)];
    // With a selection the caret counts as standing at its end.
    const int caret = edit->hasSelectedText() ? edit->selectionEnd() : edit->cursorPosition();
    // The whole text of a row: at most four digits, never logged.
    const userpasswords::PasswordEdit result = userpasswords::EditPassword(before, edit->text(), caret);
    m_strPassword[size_t(row)] = result.text;
    m_bChanging = true;
    if (edit->text() != result.text)
        edit->setText(result.text);
    // Done after setText, which drops any selection. setSelection takes a length: start 1 and end
    // 2 select one character.
    if (result.selEnd > result.selStart)
        edit->setSelection(result.selStart, result.selEnd - result.selStart);
    m_bChanging = false;
}

void CPasswordLevelDlg::OnEnable(int row)
{
    const bool on = m_check[size_t(row)]->isChecked();
    m_edit[size_t(row)]->setEnabled(on);
    m_level[size_t(row)]->setEnabled(on);
    if (on)
        return;
    // The same state the constructor gives a row that is off, so switching the row on again starts
    // from the defaults.
    m_strPassword[size_t(row)] = QString::fromLatin1(userpasswords::kDefaultPassword);
    m_bChanging = true;
    m_edit[size_t(row)]->setText(m_strPassword[size_t(row)]);
    m_bChanging = false;
    m_level[size_t(row)]->setCurrentIndex(0);
}
