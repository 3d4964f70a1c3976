/*
 * Runs the download to its end on the calling thread: the progress window opens first, the session
 * reports positions to it through a callback, and it closes before success is announced. The port
 * dialog is independent of this.
 */
#include "editor/download.h"

#include "download/cdownloadsession.h"
#include "download/cseriallink.h"
#include "download/ui/cselectportdlg.h"
#include "editor/cprogressdlg.h"
#include "editor/czr24textview.h"
#include "model/czr24textdoc.h"
#include "pages/ieditorcontext.h"
#include "platform/message.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>

void RunDownload(CZR24TextView& view, IEditorContext& editor, const std::function<void(int, int, int)>& goToElement)
{
    CZR24TextDoc& doc = *view.GetDocument();
    // Tested before the link and the session are made, so a window that cannot open leaves nothing
    // to undo.
    if (!view.OpenProgress(61373, 61374, CDownloadSession::ProgressMaximum(doc)))
        return;

    SongGlyphRasteriser rasteriser;
    CSerialLink link;
    DownloadSettings settings;
    settings.programFolder = editor.ProgramFolder();
    settings.addressTableMode = editor.AddressTableMode() != 0;
    settings.station = editor.Station();
    // The session fills the editor's glyph table with the characters it meets.
    CDownloadSession session(doc, link, editor.Glyphs(), editor.Protocol(), rasteriser, settings);
    // The active window is looked up at each report; without one the bar is skipped but events
    // still run.
    session.setProgress = [&view](int position) {
        if (view.m_pActiveProgress)
            view.m_pActiveProgress->m_progressBar->setValue(position);
        // The window repaints while the download holds the thread; the user's
        // input waits until the download is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    session.goToElement = goToElement;
    const bool ok = session.Run();

    // Reached whether the run succeeded or failed; only success goes on to the message and the
    // repaint.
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
