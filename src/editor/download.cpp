#include "editor/download.h"

#include "app/cmainframe.h"
#include "download/cdownloadsession.h"
#include "download/cseriallink.h"
#include "download/ui/cselectportdlg.h"
#include "editor/cprogressdlg.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "platform/message.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

namespace {
// The device's protocol entry points stay loaded from one download to the next.
ProtocolPlugin& LoadedPlugin()
{
    static ProtocolPlugin plugin;
    return plugin;
}
} // namespace

void RunDownload(CZR24TextView& view, CMainFrame& frame, const std::function<void(int, int, int)>& goToElement)
{
    CZR24TextDoc& doc = *view.GetDocument();
    if (!view.OpenProgress(61373, 61374, CDownloadSession::ProgressMaximum(doc)))
        return;

    GlyphTable glyphs;
    SongGlyphRasteriser rasteriser;
    CSerialLink link;
    DownloadSettings settings;
    settings.programFolder = frame.m_strProgramFolder;
    settings.addressTableMode = frame.m_bAddressTableMode != 0;
    settings.station = frame.m_nLinkStation;
    CDownloadSession session(doc, link, glyphs, LoadedPlugin(), rasteriser, settings);
    session.setProgress = [&view](int position) {
        if (view.m_pActiveProgress)
            view.m_pActiveProgress->m_progressBar->setValue(position);
        // The window repaints while the download holds the thread; the user's
        // input waits until the download is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    session.goToElement = goToElement;
    const bool ok = session.Run();

    // The frame keeps the characters met so far.
    frame.m_nGlyphCount = glyphs.count;
    std::copy(std::begin(glyphs.pairs), std::end(glyphs.pairs), frame.m_glyphs.begin());
    view.CloseProgress();
    if (!ok)
        return;
    platform::ShowMessage(61266);
    view.update();
}

void RunSelectPort(CZR24TextDoc& doc)
{
    CSelectPortDlg dlg(doc, nullptr);
    dlg.exec();
}
