/*
 * Edits a page range on copies and writes it back through the owner's references once both fields
 * are valid. OnOK passes each field through ReadPage, which checks the number and range; a failure
 * keeps the dialog open, and closing by Cancel leaves the owner's values alone.
 */
#include "download/ui/cpagerangedlg.h"

#include "platform/ddxprompt.h"
#include "platform/ui/openingfocus.h"
#include "platform/ui/taborder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The unsigned members are working copies for the fields, while the two references stay bound to
// the owner's variables, which must outlive the dialog.
CPageRangeDlg::CPageRangeDlg(int& startPage, int& endPage, QWidget* parent)
    : QDialog(parent), m_nEndPage(unsigned(endPage)), m_nStartPage(unsigned(startPage)), m_startPage(startPage),
      m_endPage(endPage)
{
    setObjectName(QStringLiteral("143"));
    setWindowTitle(QStringLiteral("PAGE SET"));
    platform::SelectFirstEditOnOpen(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("start page:"), this), 0, 0);
    m_startEdit = new QLineEdit(QString::number(m_nStartPage), this);
    m_startEdit->setObjectName(QStringLiteral("1057"));
    layout->addWidget(m_startEdit, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("end page:"), this), 1, 0);
    m_endEdit = new QLineEdit(QString::number(m_nEndPage), this);
    m_endEdit->setObjectName(QStringLiteral("1058"));
    layout->addWidget(m_endEdit, 1, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, &CPageRangeDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    platform::SetReadingTabOrder(this);
}

bool CPageRangeDlg::ReadPage(QLineEdit* edit, unsigned& value)
{
    int page = 0;
    if (!platform::DdxUnsigned(edit->text(), page) || !platform::DdvMinMax(page, 0, kMaxPage)) {
        // Selecting the whole text lets the next keystroke replace the rejected entry.
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = unsigned(page);
    return true;
}

void CPageRangeDlg::OnOK()
{
    // The first failure ends the check, so one prompt appears at a time. A valid end page may
    // already be in m_nEndPage by then, but the owner's range is still unchanged.
    if (!ReadPage(m_endEdit, m_nEndPage) || !ReadPage(m_startEdit, m_nStartPage))
        return;
    m_startPage = int(m_nStartPage);
    m_endPage = int(m_nEndPage);
    accept();
}
