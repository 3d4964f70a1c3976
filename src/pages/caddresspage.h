#pragma once
#include "devices/ipagebinding.h"
#include "pages/addresstriple.h"
#include "pages/cpropertydlg.h"

#include <QByteArray>
#include <memory>

class QGridLayout;

// Base of the six element pages whose element names a controller element by
// an address triple (type, element group, element) and a station: function
// key, bar graph, dynamic text, indicator lamp, register and trend chart.
// The canvas, the view and the device selection reach these pages through the
// operations below only; each page must provide those left abstract, so a
// page that lacks one does not compile. The AddressTriple of the page carries
// most of them out.
class CAddressPage : public CPropertyDlg, public IAddressPage {
    Q_OBJECT
public:
    explicit CAddressPage(IEditorContext& editor, QWidget* parent = nullptr);
    ~CAddressPage() override;

    // Refills type, group and element combos for a data width (0 bit, 16,
    // 32), entry 0 of each selected; the element is not touched.
    void ResetAddressCombos(int width) override = 0;
    // ResetAddressCombos for the element's width, then selects the element's
    // own type, group and name.
    void LoadAddressCombos() override = 0;
    // Enables or disables the station edit and its spin button.
    void EnableStationControls(bool enable) override;

    // Entry 0 of the type combo as GBK; empty when the combo is empty.
    virtual QByteArray FirstTypeText() const;
    // Entry 0 of the element-group combo as GBK; empty when it is empty.
    virtual QByteArray FirstGroupText() const;
    // Offers the address table's groups of `width` in the group combo again,
    // keeping the selected row where it still exists; no handler runs.
    virtual void ReloadGroups(int width);
    // A new element takes the device's preset (the dynamic text page its
    // preset texts, the register page its preset register); pages without a
    // preset do nothing.
    virtual void ApplyDevicePreset() = 0;

    // Station (the page's station edit).
    int m_nStation = 1;

protected:
    // Change of the station edit: a readable station the page allows is the
    // element's; otherwise the old one is shown again.
    void OnChangeStation();
    // Whether the element may take `station`; a page that says no has shown
    // its message.
    virtual bool StationAllowed(int station) const
    {
        (void)station;
        return true;
    }

    // Lays out rows 0 to 3 of `grid`: "局号:" with the station edit and its
    // spin, then "类型:", "元件组名:" and "元件名称:" with the triple's combos.
    void AddAddressRows(QGridLayout* grid, QWidget* type, QWidget* group, QWidget* element);

    // Made by each page over its own combos and rules.
    std::unique_ptr<AddressTriple> m_address;
    QLineEdit* m_editStation = nullptr;
    platform::TextSpinButton* m_spinStation = nullptr;
};
