/*
 * Turns the character table into panel glyphs and sends the first page of them over the serial
 * link. Run finishes the file work before it opens the port, so an unreadable font file leaves
 * nothing to undo.
 */
#include "download/cglyphdownloadsession.h"

#include "download/cseriallink.h"
#include "download/fontfileglyphs.h"
#include "platform/message.h"

#include <QFile>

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

    if (!OpenPageAndGlyphPort(m_link, m_settings))
        return false;
    const bool ok = Exchange(glyphs);
    m_link.Close();
    return ok;
}

bool CGlyphDownloadSession::Exchange(const std::vector<uint8_t>& glyphs)
{
    if (!SendStartFrame(m_link))
        return false;

    // The page goes once; whatever its outcome, the end frame follows.
    unsigned char frame[kPageFrameSize];
    // At 32 bytes a glyph, the 256-byte page holds the first 8 characters of the table.
    BuildPageFrame(glyphs.data(), frame, kGlyphPage, m_settings.station);
    const bool ok = ExchangeFrame(m_link, frame, kPageFrameSize, kDataReplyLength, kDataCode, 61213, 61210);
    // SendEndFrame stands left of && so that it runs even when the page failed; the other order
    // would skip it.
    return SendEndFrame(m_link, 61214, 61209) && ok;
}
