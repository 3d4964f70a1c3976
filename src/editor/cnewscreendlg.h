#pragma once
#include <QDialog>

class IEditorContext;
namespace platform {
class TextSpinButton;
}
class QLineEdit;

// "新建画面" (template 158): number and description of a new screen. Its OK
// creates the screen, links it into the up/down ring and the tree and makes
// it current; the caller does nothing further.
class CNewScreenDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog works on the editor's document, a child of its main window.
    explicit CNewScreenDlg(IEditorContext& editor);

    // Proposes the number and the default description (OnInitDialog).
    void OnInitDialog();
    // Controls to members (save) or members to controls; false after the
    // integer prompt.
    bool UpdateData(bool save);
    // EN_CHANGE of the number: a default description follows the number.
    void OnChangeScreenNumber();
    void OnOK();

    platform::TextSpinButton* m_spin = nullptr;
    int m_nNumber = 2;
    QString m_strDescription;
    int m_bArmed = 0;

private:
    IEditorContext& m_editor;
    QLineEdit* m_editNumber = nullptr;
    QLineEdit* m_editDescription = nullptr;
    bool m_bExchanging = false;
};
