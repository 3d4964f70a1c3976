#include "download/cdownloadsession.h"

#include "download/cseriallink.h"
#include "download/imageblocks.h"
#include "model/ctextelement.h"
#include "model/czr24textdoc.h"
#include "platform/message.h"
#include "res/stringtable.h"

CDownloadSession::CDownloadSession(CZR24TextDoc& doc, CSerialLink& link, GlyphTable& glyphs, ProtocolPlugin& plugin,
                                   const IGlyphRasteriser& rasteriser, DownloadSettings settings)
    : m_doc(doc), m_link(link), m_glyphs(glyphs), m_plugin(plugin), m_rasteriser(rasteriser),
      m_settings(std::move(settings))
{
}

CDownloadSession::~CDownloadSession() = default;

int CDownloadSession::ProgressMaximum(CZR24TextDoc& doc)
{
    return int(doc.GetScreenList().size()) * 4 + 55;
}

QString CDownloadSession::PortName(int number)
{
    const QString name = QStringLiteral("COM%1").arg(number);
    return number > 9 ? QStringLiteral("\\\\.\\") + name : name;
}

bool CDownloadSession::Run()
{
    m_glyphs.Clear();
    m_compiler.reset();
    m_nPosition = 0;
    if (m_settings.addressTableMode && !LoadProtocolPlugin(m_settings.programFolder, m_doc.m_strDllName, m_plugin))
        return false; // the loader showed 61243; no port was opened
    // A held project is the running simulation's, and so is the port.
    if (!m_doc.CommitWorkingList())
        return false;

    if (m_link.InitComm(PortName(m_doc.m_nDownloadPort), 19200, 8, 0, 1.0f, 2048, 2048) == 0) {
        m_link.Close();
        platform::ShowMessage(61208);
        return false;
    }
    m_link.SetupHandshaking(2);
    m_link.SetupReadTimeouts(m_settings.replyTimeoutMs, m_settings.quietTimeoutMs);
    m_nPosition = 1;
    Advance(0);

    const bool ok = Compile() && SendImage();
    m_link.Close();
    if (ok)
        Advance();
    return ok;
}

bool CDownloadSession::Compile()
{
    const bool tableMode = m_settings.addressTableMode;
    m_compiler.emplace(m_doc, tableMode ? &m_plugin : nullptr, m_glyphs, tableMode);
    if (!m_compiler->CompileScreens()) {
        ShowCompileError(m_compiler->Error());
        return false;
    }
    // Addresses and read blocks of each screen, the screen itself, the alarms.
    Advance(int(m_doc.GetScreenList().size()) * (tableMode ? 3 : 1) + 1);
    // The panel starts on the home screen: one that does not exist stops the
    // download here, as a missing saver screen does, before the panel is touched.
    if (!ScreenExists(m_doc, m_doc.m_nHomeScreen)) {
        platform::ShowMessage(61264);
        return false;
    }
    return true;
}

bool CDownloadSession::SendImage()
{
    if (!SendStartFrame(m_link))
        return false;

    // The panel is in download mode from here: every failure ends it.
    if (!m_compiler->BuildBlocks(m_rasteriser))
        return Abort(m_compiler->Error().text);
    Advance();
    unsigned char frame[kDataFrameSize];
    for (const PanelBlock& block : m_compiler->Blocks()) {
        BuildBlockFrame(block.data.data(), frame, block.number, m_settings.station);
        unsigned char reply[kDataReplyLength] = {};
        if (m_link.CommandSend(frame, kDataFrameSize, reply, kDataReplyLength) != CSerial::kOk)
            return Abort(res::LoadString(61213));
        if (reply[1] != kDataCode)
            return Abort(res::LoadString(61210));
        Advance();
    }

    return SendEndFrame(m_link, 61214, 61385);
}

bool CDownloadSession::Abort(const QString& text)
{
    SendEndDownload(m_link);
    platform::ShowMessage(text);
    return false;
}

void CDownloadSession::ShowCompileError(const CompileError& error)
{
    if (error.ShowsElement() && goToElement)
        goToElement(error.screenIndex, error.elementIndex, error.elementType);
    if (error.messageId > 0)
        platform::ShowMessage(error.text);
}

void CDownloadSession::Advance(int steps)
{
    m_nPosition += steps;
    if (setProgress)
        setProgress(m_nPosition);
}
