#pragma once

#include <QtGlobal>
#include <array>

// Maps a 16-bit linear value onto four logarithmic decades: 65535 is channel 255 of the byte
// table and channel 1023 of the word table; values up to 6 are channel 0. Both tables are
// computed once per owner (about 192 KB) so that a log channel is one table access per event.
class tlogtablelookup
{
public:
    tlogtablelookup();

    // numBits 8 reads the byte table, 10 the word table. A negative value or any other
    // numBits is reported to the user and gives 0; values above 65535 read as 65535.
    int Lookup(int value, int numBits) const;

private:
    std::array<quint8, 65536> m_byteTable;
    std::array<quint16, 65536> m_wordTable;
};
