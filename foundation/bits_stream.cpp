/*
 * Keeps a bit array packed in 32-bit words and converts it from raw bytes and to and from a
 * stream. Size and word count change together, and bits past the size in the last word are kept
 * zero by SetSize, so growth exposes only zeros.
 */
#include "foundation/bits_stream.h"

#include "platform/streaming/raw_io.h"

#include <QIODevice>
#include <cstring>
#include <limits>

E_BitsStream::E_BitsStream() : Exception(QStringLiteral("Error in TbitsStream")) {}

namespace {
std::size_t WordsFor(qint64 bits)
{
    // Rounds up: 33 bits need 2 words, 0 bits none. The 64-bit argument keeps the addition from
    // overflowing.
    return static_cast<std::size_t>((bits + 31) / 32);
}
}

void TBitsStream::SetSize(qint32 n)
{
    if (n == m_size)
        return;
    if (n < 0)
        throw E_BitsStream();
    const std::size_t words = WordsFor(n);
    if (words != m_words.size())
        m_words.resize(words, 0);
    // Shrinking inside the last word leaves stale bits there; clear them so that growing
    // again shows zeros.
    if (n % 32 != 0 && !m_words.empty())
        m_words.back() &= (quint32(1) << (n % 32)) - 1;
    m_size = n;
}

int TBitsStream::GetBit(qint32 i) const
{
    if (i < 0 || i >= m_size)
        throw E_BitsStream();
    // Bit 37 is bit 5 of word 1.
    return (m_words[std::size_t(i) / 32] >> (i % 32)) & 1u;
}

void TBitsStream::SetBit(qint32 i, int value)
{
    if (i < 0)
        throw E_BitsStream();
    if (i >= m_size) {
        // i + 1 would overflow here.
        if (i == std::numeric_limits<qint32>::max())
            throw E_BitsStream();
        SetSize(i + 1);
    }
    const quint32 mask = quint32(1) << (i % 32);
    if (value)
        m_words[std::size_t(i) / 32] |= mask;
    else
        m_words[std::size_t(i) / 32] &= ~mask;
}

void TBitsStream::ClearAll()
{
    std::fill(m_words.begin(), m_words.end(), 0u);
}

void TBitsStream::Assign(const TBitsStream &source)
{
    SetSize(source.m_size);
    m_words = source.m_words;
}

void TBitsStream::LoadFromMemory(const char *bytes, qint64 count)
{
    if (count < 0 || count > std::numeric_limits<qint32>::max() / 8)
        throw E_BitsStream();
    // Filled aside and swapped in, so a failed allocation leaves the old bits intact.
    std::vector<quint32> words(WordsFor(count * 8), 0);
    // Byte b of the input is byte (b mod 4) of word (b div 4), least significant first,
    // independent of the host's byte order.
    for (qint64 b = 0; b < count; ++b)
        words[std::size_t(b / 4)] |= quint32(quint8(bytes[b])) << (8 * (b % 4));
    m_words.swap(words);
    m_size = qint32(count * 8);
}

quint32 TBitsStream::ReadBits(qint64 pos, int count) const
{
    if (pos < 0 || count < 1 || count > 32 || pos + count > m_size)
        throw E_BitsStream();
    const std::size_t word = std::size_t(pos / 32);
    const int shift = int(pos % 32);
    quint64 both = m_words[word];
    // The next word is touched only when the range crosses into it, since it may not exist
    // otherwise. With pos 30 and count 4, bits 30 and 31 come from word 0 and two more from word
    // 1.
    if (shift + count > 32)
        both |= quint64(m_words[word + 1]) << 32;
    both >>= shift;
    return count == 32 ? quint32(both) : quint32(both & ((quint64(1) << count) - 1));
}

void TBitsStream::SaveToStream(QIODevice &stream) const
{
    WriteRawInt32(stream, 2);
    WriteRawInt32(stream, m_size);
    // The stream form is unpacked: 100 bits take 100 bytes after the two integers.
    QByteArray bits(m_size, '\0');
    for (qint32 i = 0; i < m_size; ++i)
        bits[i] = char(GetBit(i));
    WriteRawBytes(stream, bits);
}

void TBitsStream::LoadFromStream(QIODevice &stream)
{
    ReadRawInt32(stream); // version, not checked
    const qint32 size = ReadRawInt32(stream);
    if (size < 0)
        throw E_BitsStream();
    const QByteArray bits = ReadRawBytes(stream, size);
    // Any non-zero byte sets its bit; the object is replaced only after everything has been read.
    TBitsStream loaded;
    loaded.SetSize(size);
    for (qint32 i = 0; i < size; ++i)
        if (bits[i])
            loaded.m_words[std::size_t(i) / 32] |= quint32(1) << (i % 32);
    *this = std::move(loaded);
}
