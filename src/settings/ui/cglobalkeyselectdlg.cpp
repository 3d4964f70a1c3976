/*
 * Offers the panel keys that globalkeys::OfferedKeys allows for the caller's buttons and hands the
 * chosen one back as a key code. The combo box holds only key texts, so InitKeys and accept both
 * turn a text back into a code by searching the key table. The caller fills m_buttons, calls
 * DoModal, which refills the list before it runs the dialog, and then reads m_nKeyCode.
 */
#include "settings/ui/cglobalkeyselectdlg.h"

#include "model/panelkeys.h"
#include "platform/message.h"
#include "platform/ui/dialogbuttons.h"
#include "platform/ui/eventcombobox.h"
#include "platform/ui/taborder.h"
#include "res/stringtable.h"
#include "settings/globalkeychoice.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The global key code of a key text, -1 for none.
int KeyCodeOfText(const QString& text)
{
    // The first code with a matching text wins, so two keys must not share a text in the string
    // table.
    for (int code = 0; code < panelkeys::kKeyCount; ++code)
        if (res::LoadString(panelkeys::GlobalKeyTextId(code)) == text)
            return code;
    return -1;
}
} // namespace

CGlobalKeySelectDlg::CGlobalKeySelectDlg(QWidget* parent) : QDialog(parent), m_nKeyCode(globalkeys::kDefaultKeyCode)
{
    setObjectName(QStringLiteral("226"));
    setWindowTitle(QStringLiteral("全局按钮按键选择"));
    auto* group = new QGroupBox(QStringLiteral(" 按键选择"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("按键:")));
    m_keyList = new platform::EventComboBox;
    m_keyList->setObjectName(QStringLiteral("1021"));
    row->addWidget(m_keyList);
    QDialogButtonBox* buttons = platform::NewOkCancelBox(this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // QDialog::accept is virtual, so the signal reaches the override below, which stores the code
    // before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    platform::SetReadingTabOrder(this);
}

int CGlobalKeySelectDlg::DoModal(bool hasAlarmRecords)
{
    InitKeys(hasAlarmRecords);
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CGlobalKeySelectDlg::InitKeys(bool hasAlarmRecords)
{
    m_keyList->clear();
    for (int code : globalkeys::OfferedKeys(m_buttons, hasAlarmRecords))
        m_keyList->addItem(res::LoadString(panelkeys::GlobalKeyTextId(code)));
    // With no key to offer, m_nKeyCode keeps its earlier value.
    if (m_keyList->count() == 0)
        return;
    m_keyList->setCurrentIndex(0);
    // The code follows the preselected item at once, without waiting for a change of selection.
    if (const int code = KeyCodeOfText(m_keyList->itemText(0)); code >= 0)
        m_nKeyCode = code;
}

void CGlobalKeySelectDlg::accept()
{
    // The list holds key texts only: each maps back through the key table.
    if (m_keyList->count() > 0)
        if (const int code = KeyCodeOfText(m_keyList->currentText()); code >= 0)
            m_nKeyCode = code;
    QDialog::accept();
}
