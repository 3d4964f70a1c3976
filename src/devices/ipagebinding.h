#pragma once
// What the device dialogs ask of the editor's property pages. The pages
// implement these; the view hands them out once the editor exists.

// One element page with an address triple (type, element group, element).
class IAddressPage {
public:
    virtual ~IAddressPage() = default;
    // Refills the type box for `width` (0 bit, 16 or 32 word; the indicator
    // lamp page always uses bit), the element-group box with the address-table
    // groups of that width and the element box with the first element of the
    // first such group, selecting entry 0 of each. The element is not touched.
    virtual void ResetAddressCombos(int width) = 0;
    // ResetAddressCombos for the element's width, then selects the element's
    // own type, group and name.
    virtual void LoadAddressCombos() = 0;
    // Enables or disables the page's station edit and its spin button.
    virtual void EnableStationControls(bool enable) = 0;
};

// The screen page's side: its port option (0 RS232, 1 RS485).
class IScreenPortPage {
public:
    virtual ~IScreenPortPage() = default;
    // Sets the port field and shows the page's fields again.
    virtual void SetPort(int port) = 0;
};

// The pages of the editor.
class IPageBinding {
public:
    enum AddressPageKind { FunctionKey, BarGraph, DynamicText, IndicatorLamp, Register, TrendChart };

    virtual ~IPageBinding() = default;
    // The page of `kind`; nullptr when it does not exist.
    virtual IAddressPage* AddressPage(AddressPageKind kind) = 0;
    // The screen page; nullptr when it does not exist.
    virtual IScreenPortPage* ScreenPage() = 0;
};
