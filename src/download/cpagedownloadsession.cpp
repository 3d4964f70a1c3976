/*
 * Sends a range of 256-byte pages from a file to the panel. Run owns the port around Exchange,
 * which asks for the file, starts download mode, loads the buffer, asks for the range and sends
 * page by page. Once the start frame is accepted, a failure goes through Abort if the panel still
 * answers and through Fail if it does not.
 */
#include "download/cpagedownloadsession.h"

#include "download/cseriallink.h"
#include "platform/message.h"

#include <QFile>
#include <algorithm>

CPageDownloadSession::CPageDownloadSession(CSerialLink& link, PageLinkSettings settings)
    : m_link(link), m_settings(std::move(settings))
{
}

bool CPageDownloadSession::ReadPageBuffer(const QString& path, std::vector<unsigned char>& buffer)
{
    // The last page's frame carries two bytes past the file's share: zeros, as
    // is every byte a short file leaves unfilled.
    buffer.assign(kBufferSize + kPageFrameData - kPageSize, 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    qint64 got = 0;
    // A read may return fewer bytes than asked for, so reading goes on until the buffer's share is
    // full or the file ends. Bytes past kBufferSize are ignored.
    while (got < kBufferSize) {
        const qint64 n = file.read(reinterpret_cast<char*>(buffer.data()) + got, kBufferSize - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += n;
    }
    return true;
}

bool OpenPageAndGlyphPort(CSerialLink& link, const PageLinkSettings& settings)
{
    // InitComm reports failure by 0.
    if (link.InitComm(settings.portName, 19200, 8, 0, 2.0f, settings.replyTimeoutMs, 2048, 2048) != 0)
        return true;
    link.Close();
    platform::ShowMessage(61208);
    return false;
}

bool CPageDownloadSession::Run()
{
    if (!OpenPageAndGlyphPort(m_link, m_settings))
        return false;
    const bool ok = Exchange();
    m_link.Close();
    return ok;
}

bool CPageDownloadSession::Exchange()
{
    // Asked before the start frame, so cancelling leaves the panel out of download mode.
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty())
        return false;

    if (!SendStartFrame(m_link))
        return false;

    // The panel is in download mode from here.
    if (!ReadPageBuffer(path, m_buffer))
        return Abort(61226);
    // A cancelled range sends no page, but the end frame below still follows to take the panel out
    // of download mode.
    if (const std::optional<PageRange> range = chooseRange ? chooseRange() : std::nullopt) {
        // The range is cut to the pages that exist: 250 to 300 sends 250 to 255, and a first page
        // above the last sends none.
        const int first = std::max(range->first, 0);
        const int last = std::min(range->last, kPages - 1);
        for (int page = first; page <= last; ++page)
            if (!SendPage(page))
                return false;
    }

    if (!SendEndFrame(m_link, 61213, 61209))
        return false;
    platform::ShowMessage(61216);
    return true;
}

bool CPageDownloadSession::SendPage(int page)
{
    unsigned char frame[kPageFrameSize];
    BuildPageFrame(m_buffer.data() + page * kPageSize, frame, page, m_settings.station);
    // Only a refused page is sent again; a missing reply ends the loop at once. The page goes out
    // at least once, even with pageTries at 0.
    for (int attempt = 0; attempt < std::max(m_settings.pageTries, 1); ++attempt) {
        unsigned char reply[kDataReplyLength] = {};
        // A panel that no longer answers cannot be asked to end its download mode.
        if (m_link.CommandSend(frame, kPageFrameSize, reply, kDataReplyLength) != CSerial::kOk)
            return Fail(61213);
        if (reply[1] == kDataCode)
            return true;
    }
    return Abort(61210);
}

bool CPageDownloadSession::Abort(int id)
{
    SendEndDownload(m_link);
    return Fail(id);
}

bool CPageDownloadSession::Fail(int id)
{
    platform::ShowMessage(id);
    return false;
}
