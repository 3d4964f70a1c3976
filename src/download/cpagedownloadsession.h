#pragma once
#include "download/linkframes.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class CSerialLink;

// What the page and glyph downloads take from the program.
struct PageLinkSettings {
    QString portName = QStringLiteral("COM1"); // whatever port the project download uses
    int station = kLinkStation;                // station byte of the page frames
    int replyTimeoutMs = 1000;                 // the link's wait for each reply
    int pageTries = 3;                         // sends of one page the panel keeps refusing
};

// Opens the port of the page and glyph downloads: 19200 baud, 8 data bits, no
// parity, 2 stop bits, the settings' reply time-out. False after message 61208,
// the port closed.
bool OpenPageAndGlyphPort(CSerialLink& link, const PageLinkSettings& settings);

// An inclusive range of page numbers.
struct PageRange {
    int first = 0;
    int last = 0;
};

// The page download of a binary file without its windows: opens the port,
// asks for the file, puts the panel into download mode, asks for the range of
// 256-byte pages and sends each as a page frame, then the end frame. Every
// outcome is reported by a message; the port is closed on every exit.
class CPageDownloadSession {
public:
    static constexpr int kPages = 256;
    static constexpr int kBufferSize = kPages * kPageSize; // bytes of the file that count

    CPageDownloadSession(CSerialLink& link, PageLinkSettings settings);

    // The chosen file, or an empty path when the user cancelled.
    std::function<QString()> chooseFile;
    // The pages to send, or nothing when the user cancelled.
    std::function<std::optional<PageRange>()> chooseRange;

    // True when the panel acknowledged the end frame (message 61216 shown).
    bool Run();

    // Reads up to kBufferSize bytes of `path` into a zero-filled buffer that
    // also covers the two bytes past the last page; false when the file cannot
    // be read.
    static bool ReadPageBuffer(const QString& path, std::vector<unsigned char>& buffer);

private:
    bool Exchange();
    // Sends page `page` until the panel acknowledges it; false after the
    // failure's messages.
    bool SendPage(int page);
    // Leaves the panel's download mode after a failure, then shows `id`.
    bool Abort(int id);
    bool Fail(int id);

    CSerialLink& m_link;
    const PageLinkSettings m_settings;
    std::vector<unsigned char> m_buffer;
};
