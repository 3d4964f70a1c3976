#pragma once
#include "devices/ipagebinding.h"
#include "pages/cpropertydlg.h"

#include <QByteArray>

// Base of the six element pages whose element names a controller element by
// an address triple (type, element group, element) and a station: function
// key, bar graph, dynamic text, indicator lamp, register and trend chart.
// The canvas, the view and the device selection reach these pages through the
// operations below only; each page must provide all of them, so a page that
// lacks one does not compile. The AddressTriple of the page carries most of
// them out.
class CAddressPage : public CPropertyDlg, public IAddressPage {
    Q_OBJECT
public:
    explicit CAddressPage(IEditorContext& editor, QWidget* parent = nullptr);

    // Refills type, group and element combos for a data width (0 bit, 16,
    // 32), entry 0 of each selected; the element is not touched.
    void ResetAddressCombos(int width) override = 0;
    // ResetAddressCombos for the element's width, then selects the element's
    // own type, group and name.
    void LoadAddressCombos() override = 0;
    // Enables or disables the station edit and its spin button.
    void EnableStationControls(bool enable) override = 0;

    // Entry 0 of the type combo as GBK; empty when the combo is empty.
    virtual QByteArray FirstTypeText() const = 0;
    // Entry 0 of the element-group combo as GBK; empty when it is empty.
    virtual QByteArray FirstGroupText() const = 0;
    // Offers the address table's groups of `width` in the group combo again,
    // keeping the selected row where it still exists; no handler runs.
    virtual void ReloadGroups(int width) = 0;
    // A new element takes the device's preset (the dynamic text page its
    // preset texts, the register page its preset register); pages without a
    // preset do nothing.
    virtual void ApplyDevicePreset() = 0;
};
