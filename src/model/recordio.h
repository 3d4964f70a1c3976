#pragma once
#include "model/addresstable.h"

#include <QByteArray>
#include <cstdint>
#include <cstring>

// Byte-level writer and bounds-checked reader of the project file's records.
// Multi-byte values are big-endian unless the name says LE.

class RecordWriter {
public:
    explicit RecordWriter(QByteArray& out) : m_out(out) {}
    void U8(int v) { m_out.append(char(v & 0xFF)); }
    void BE16(int v) { U8(v >> 8); U8(v); }
    void BE32(uint32_t v) { BE16(int(v >> 16)); BE16(int(v & 0xFFFF)); }
    void LE16(int v) { U8(v); U8(v >> 8); }
    void LE32(uint32_t v) { LE16(int(v & 0xFFFF)); LE16(int(v >> 16)); }
    // Runs of bytes go in through resize, which grows the buffer ahead:
    // QByteArray's append of a run reallocates it to the exact size.
    void Bytes(const QByteArray& b) { Bytes(b.constData(), int(b.size())); }
    void Bytes(const char* p, int n)
    {
        if (n > 0)
            std::memcpy(Grow(n), p, size_t(n));
    }
    // `n` copies of byte `v` (none for n <= 0).
    void Fill(int n, int v = 0)
    {
        if (n > 0)
            std::memset(Grow(n), v, size_t(n));
    }
    int Size() const { return int(m_out.size()); }
    QByteArray& Buffer() { return m_out; }

private:
    // Makes room for `n` more bytes and returns where they go.
    char* Grow(int n)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + n);
        return m_out.data() + at;
    }
    QByteArray& m_out;
};

// Every read checks what is left; a read past the end returns 0 (or empty) and
// sets the failed flag, which stays set. Callers test Ok() once per record.
class RecordReader {
public:
    RecordReader(const char* data, int size) : m_p(reinterpret_cast<const uint8_t*>(data)), m_left(size) {}
    explicit RecordReader(const QByteArray& b) : RecordReader(b.constData(), int(b.size())) {}

    int U8()
    {
        if (!Need(1))
            return 0;
        --m_left;
        return *m_p++;
    }
    int BE16() { int hi = U8(); return (hi << 8) | U8(); }
    uint32_t BE32() { uint32_t hi = uint32_t(BE16()); return (hi << 16) | uint32_t(BE16()); }
    int LE16() { int lo = U8(); return lo | (U8() << 8); }
    uint32_t LE32() { uint32_t lo = uint32_t(LE16()); return lo | (uint32_t(LE16()) << 16); }
    QByteArray Bytes(int n)
    {
        if (n < 0 || !Need(n))
            return {};
        QByteArray b(reinterpret_cast<const char*>(m_p), n);
        m_p += n;
        m_left -= n;
        return b;
    }
    // The next `n` bytes where they stand; nullptr when fewer are left.
    const uint8_t* Take(int n)
    {
        if (n < 0 || !Need(n))
            return nullptr;
        const uint8_t* p = m_p;
        m_p += n;
        m_left -= n;
        return p;
    }
    bool Skip(int n)
    {
        if (n < 0 || !Need(n))
            return false;
        m_p += n;
        m_left -= n;
        return true;
    }
    int Left() const { return m_left; }
    bool Ok() const { return !m_failed; }
    // Marks the input bad (a value out of its range, for instance).
    void Fail() { m_failed = true; }

private:
    bool Need(int n)
    {
        if (m_failed || n > m_left) {
            m_failed = true;
            return false;
        }
        return true;
    }
    const uint8_t* m_p;
    int m_left;
    bool m_failed = false;
};

// What an element record needs of its surroundings: the address mode of the
// main frame, the device's address table, the version of the file read and,
// for a writer of many records, an index of the table.
struct AddressContext {
    bool addressTableMode = true;
    const AddressTable* table = nullptr;
    int fileVersion = 6;
    const AddressIndex* index = nullptr; // over *table, or null
};
