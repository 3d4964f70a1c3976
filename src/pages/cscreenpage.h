#pragma once
#include "devices/ipagebinding.h"
#include "pages/cpropertydlg.h"

class QLabel;
class QRadioButton;
struct ScreenRecord;

// Property page "画面属性" (template 140): the current screen's description,
// the screens the panel's up and down keys switch to, and its port. It holds
// no element: whoever makes a screen current fills its values, and each
// handler writes the edited value into the matching screen record.
class CScreenPage : public CPropertyDlg, public IScreenPortPage {
    Q_OBJECT
public:
    // Longest description in bytes.
    static constexpr int kMaxDescription = 20;

    explicit CScreenPage(IEditorContext& editor, QWidget* parent = nullptr);

    // Fills the values from the document's current screen and shows them.
    void LoadFromElement() override;
    // Fills the values from `screen` ("画面号:" and its number, description,
    // targets, port) and shows them; runs no handler.
    void FillFromScreen(const ScreenRecord& screen);
    // The device selection's new default port: the port value, shown.
    void SetPort(int port) override;

    // The label "画面号:" followed by the screen number.
    static QByteArray LabelOf(int screenNumber);

    QByteArray m_strLabel;       // static 1051
    QByteArray m_strDescription; // edit 1052, GBK, at most 20 bytes
    int m_nDownScreen = 1;       // edit 1054
    int m_nUpScreen = 1;         // edit 1053
    int m_nPort = -1;            // radios 1200 RS232 (0), 1018 RS485 (1); -1 none
    int m_bInitialised = 0;

protected:
    bool ReadValues() override;
    void ShowValues() override;

private:
    void OnChangeDescription();
    void OnChangeUpScreen() { OnChangeTarget(true); }
    void OnChangeDownScreen() { OnChangeTarget(false); }
    // Up-key (1053) or down-key (1054) target changed.
    void OnChangeTarget(bool up);
    void OnPort();

    QLabel* m_label;
    QLineEdit* m_editDescription;
    QLineEdit* m_editUp;
    QLineEdit* m_editDown;
    QRadioButton* m_radio232;
    QRadioButton* m_radio485;
};
