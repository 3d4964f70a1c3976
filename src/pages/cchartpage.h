#pragma once
#include "pages/caddresspage.h"
#include "pages/chartvalues.h"

class CChartElement;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QRadioButton;

// What the bar graph and the trend chart pages share: size, station, the
// register's type, group, name and count, and the scales with their formats.
// The two pages differ in the rules their kind gives.
class CChartPage : public CAddressPage {
    Q_OBJECT
public:
    CChartElement* ElementOfPage() const;

    void SetElement(CPanelElement* element) override;
    void ResetAddressCombos(int width) override;
    void LoadAddressCombos() override;
    void ApplyDevicePreset() override {}

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nRegisterCount = 1;
    int m_nFormat = -1; // 0 HEX/BCD, 1 decimal, -1 none chosen
    QByteArray m_strFullScale = "65535";
    QByteArray m_strZeroScale = "0";
    QByteArray m_strAddress;

protected:
    struct Ids {
        int station, stationSpin, type, count, countSpin, group;
        int hex, decimal, sign;
        int fullSpin, zeroSpin;
    };
    CChartPage(IEditorContext& editor, QWidget* parent, chart::Kind kind, const QString& caption, const Ids& ids);

    bool ReadValues() override;
    void ShowValues() override;
    void ChangePositionAndRepaint(bool xAxis) override;

    // The register count of the element's kind.
    int& ElementCount() const;
    int Bits() const;
    platform::NumberFormat Format() const;
    // The element's scales written into the texts in its format and width.
    void LoadScaleTexts();
    // The scales as the texts give them.
    chart::Scales TextScales() const;
    // Sets both scales of the element and writes them into their texts; given
    // the values `before`, only the texts of values that changed, so that an
    // unchanged one keeps its text as typed ("007").
    void StoreScales(const chart::Scales& s, const chart::Scales* before = nullptr);
    // A width change of the scales (the type or count tables).
    void FitScalesToWidth();
    virtual void ScalesChanged() {}

    virtual void OnChangeWidth();
    void OnChangeHeight();
    void OnSelChangeType();
    void OnSelChangeGroup();
    // Edit of the register count: a value that is no integer is put back; any
    // other marks the project modified and is taken or refused by the kind's
    // TakeRegisterCount. A 16-bit element's scales then fit the width.
    void OnChangeRegisterCount();
    // The kind's rule for the count just read into m_nRegisterCount (`old`
    // before): the element takes it, or m_nRegisterCount returns to `old`.
    virtual void TakeRegisterCount(CChartElement& e, int old) = 0;
    void OnHex();
    void OnDecimal();
    void OnSigned();
    void OnChangeScale(bool full);
    void OnSpinScale(bool full, int delta);
    void OnDropDownElement();
    void OnSelChangeElement(bool listOpen);
    // Format radio buttons and signed box as the element's flags say.
    void LoadFormat();
    // The name a list entry stands for: the first of a pair.
    QByteArray NameOfEntry(const QString& entry) const;
    // chart::HasNeighbour for the element `name` of the chart's group.
    bool HasNeighbourOf(const QByteArray& name, int maxStep) const;
    // The neighbour a name needs while the chart has two registers.
    bool NameAllowed(const QByteArray& name, int maxStep) const;

    chart::Kind m_kind;
    QGridLayout* m_sizeGrid = nullptr;
    QGridLayout* m_showGrid = nullptr;
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QLineEdit* m_editFull;
    QLineEdit* m_editZero;
    QLineEdit* m_editCount;
    platform::TextSpinButton* m_spinWidth;
    platform::TextSpinButton* m_spinHeight;
    platform::TextSpinButton* m_spinFull;
    platform::TextSpinButton* m_spinZero;
    platform::TextSpinButton* m_spinCount;
    platform::EventComboBox* m_comboType;
    platform::EventComboBox* m_comboGroup;
    platform::EventComboBox* m_comboElement;
    QRadioButton* m_radioHex;
    QRadioButton* m_radioDecimal;
    QCheckBox* m_checkSigned;
    QGroupBox* m_frame;
    QVBoxLayout* m_modeColumn; // the frame's last column, "模式" at its top
    QByteArray m_strPendingName;
    bool m_bListOpenedByTyping = false;
};
