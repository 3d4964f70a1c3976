#include "download/cglyphdownloadsession.h"

#include "download/cseriallink.h"
#include "download/fontfileglyphs.h"
#include "platform/message.h"

#include <QFile>
#include <algorithm>
#include <iterator>

CGlyphDownloadSession::CGlyphDownloadSession(CSerialLink& link, const GlyphTable& table, PageLinkSettings settings)
    : m_link(link), m_table(table), m_settings(std::move(settings))
{
}

bool CGlyphDownloadSession::Run()
{
    QFile font(fontfile::FileName());
    if (!font.open(QIODevice::ReadOnly)) {
        platform::ShowMessage(QStringLiteral("找不到文件\"%1\"!").arg(fontfile::FileName()));
        return false;
    }
    const std::vector<uint8_t> glyphs = fontfile::BuildGlyphBuffer(m_table, font);
    font.close();

    if (m_link.InitComm(m_settings.portName, 19200, 8, 0, 2.0f, 2048, 2048) == 0) {
        m_link.Close();
        platform::ShowMessage(61208);
        return false;
    }
    m_link.SetupReadTimeouts(m_settings.replyTimeoutMs, 40);
    const bool ok = Exchange(glyphs);
    m_link.Close();
    return ok;
}

bool CGlyphDownloadSession::Exchange(const std::vector<uint8_t>& glyphs)
{
    unsigned char reply[kDataReplyLength] = {};
    if (m_link.CommandSend(kStartFrame, sizeof kStartFrame, reply, kStartReplyLength) != CSerial::kOk) {
        platform::ShowMessage(61213);
        return false;
    }
    if (reply[1] != kStartCode) {
        platform::ShowMessage(61209);
        return false;
    }

    // The page goes once; whatever its outcome, the end frame follows.
    bool ok = true;
    unsigned char frame[kPageFrameSize];
    BuildPageFrame(glyphs.data(), frame, kGlyphPage, m_settings.station);
    std::fill(std::begin(reply), std::end(reply), 0);
    if (m_link.CommandSend(frame, kPageFrameSize, reply, kDataReplyLength) != CSerial::kOk) {
        platform::ShowMessage(61213);
        ok = false;
    } else if (reply[1] != kDataCode) {
        platform::ShowMessage(61210);
        ok = false;
    }

    std::fill(std::begin(reply), std::end(reply), 0);
    if (m_link.CommandSend(kEndFrame, sizeof kEndFrame, reply, kEndReplyLength) != CSerial::kOk) {
        platform::ShowMessage(61214);
        return false;
    }
    if (reply[1] != kEndCode) {
        platform::ShowMessage(61209);
        return false;
    }
    return ok;
}
