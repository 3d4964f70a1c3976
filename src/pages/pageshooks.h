#pragma once
#include "model/elementpageshooks.h"

#include <QPointer>

class CFunctionKeyPage;
class CDynamicTextPage;

// What the element readers tell the pages while a project is read, handed to
// the function key and dynamic text pages. Each page registers itself when it
// is made; the hooks are installed with the first.
class PagesHooks : public ElementPagesHooks {
public:
    static PagesHooks& Instance();
    static void Register(CFunctionKeyPage* page);
    static void Register(CDynamicTextPage* page);

    void ResetKeyAddressCombos(int dataWidth) override;
    void SetDynamicTextDisplayMode(int mode) override;

private:
    QPointer<CFunctionKeyPage> m_keyPage;
    QPointer<CDynamicTextPage> m_textPage;
};
