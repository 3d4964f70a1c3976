/*
 * Shows one text, string 61227, above a single OK button whose accepted signal closes the dialog;
 * the tab order is set last, after the label and button have been created.
 */
#include "app/caboutdlg.h"

#include "platform/ui/taborder.h"
#include "res/stringtable.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("关于VX4600"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(res::LoadString(61227), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    platform::SetReadingTabOrder(this);
}
