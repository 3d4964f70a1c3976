#pragma once
#include <QDialog>

class IEditorContext;
namespace platform {
class TextSpinButton;
}
class QLabel;
class QLineEdit;
class QRadioButton;

// "画面属性" (template 150): the current screen's up-key and down-key
// targets, description and port. Its OK writes them into the screen's record;
// the caller refreshes the tree item and the screen page.
class CScreenPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog works on the editor's document, a child of its main window.
    explicit CScreenPropertiesDlg(IEditorContext& editor);

    // The current screen's values (OnInitDialog).
    void OnInitDialog();
    // Controls to members, targets range-checked 1-65535 (save), or back.
    bool UpdateData(bool save);
    void OnOK();

    platform::TextSpinButton* m_spinDown = nullptr;
    platform::TextSpinButton* m_spinUp = nullptr;
    QString m_strCaption;
    int m_nDownTarget = 1;
    int m_nUpTarget = 1;
    QString m_strDescription;
    int m_nPort = -1;
    int m_bInitialised = 0;

private:
    IEditorContext& m_editor;
    QLabel* m_caption = nullptr;
    QLineEdit* m_editDown = nullptr;
    QLineEdit* m_editUp = nullptr;
    QLineEdit* m_editDescription = nullptr;
    QRadioButton* m_rs232 = nullptr;
    QRadioButton* m_rs485 = nullptr;
};
