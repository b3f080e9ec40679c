/*
 * Builds a TrueType font file that holds only the outlines of the requested glyphs and of the
 * glyphs their composite glyphs are built from, with every glyph number unchanged so existing
 * glyph ids stay valid. trueTypeSubset reads 'head', 'maxp', 'loca' and 'glyf' from the raw font
 * and grows the kept set through addComponents. It then copies the kept outlines into a new 'glyf'
 * with a long-offset 'loca' and hands all tables to fontFile, which writes the table directory.
 * The readers return 0 past a table's end, so truncated data yields empty glyphs rather than reads
 * out of range.
 */
#include "truetypesubset.h"

#include <QMap>
#include <QtEndian>

namespace {

quint16 u16(const QByteArray &data, int at)
{
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 u32(const QByteArray &data, int at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// Sums big-endian 32-bit words, wrapping on overflow; a short last word is padded with zeros, so a
// 5-byte table adds its first four bytes and then its fifth byte followed by three zeros.
quint32 checksum(const QByteArray &table)
{
    quint32 sum = 0;
    for (int at = 0; at < table.size(); at += 4) {
        char word[4] = {0, 0, 0, 0};
        memcpy(word, table.constData() + at, size_t(std::min(4, int(table.size()) - at)));
        sum += qFromBigEndian<quint32>(word);
    }
    return sum;
}

// Where each glyph's outline lies in 'glyf'.
QVector<quint32> glyphOffsets(const QByteArray &loca, bool longOffsets, int glyphCount)
{
    QVector<quint32> offsets(glyphCount + 1);
    for (int g = 0; g <= glyphCount; ++g)
        offsets[g] = longOffsets ? u32(loca, g * 4) : quint32(u16(loca, g * 2)) * 2;
    return offsets;
}

// Adds the glyphs a composite glyph is built of.
void addComponents(const QByteArray &glyf, const QVector<quint32> &offsets, quint32 glyph, QSet<quint32> &kept)
{
    const int start = int(offsets.at(int(glyph))), end = int(offsets.at(int(glyph) + 1));
    // An outline under 10 bytes has no header. A non-negative contour count means a simple glyph
    // with no components.
    if (end - start < 10 || qint16(u16(glyf, start)) >= 0)
        return;
    enum : quint16 { Words = 0x0001, Scale = 0x0008, More = 0x0020, XYScale = 0x0040, TwoByTwo = 0x0080 };
    int at = start + 10;
    for (;;) {
        const quint16 flags = u16(glyf, at);
        const quint32 component = u16(glyf, at + 2);
        // Each component has flags, a glyph number, two arguments as words or bytes, then a
        // transform of one, two or four values. For example, Words with Scale takes 4 + 4 + 2 = 10
        // bytes.
        at += 4 + ((flags & Words) ? 4 : 2);
        at += (flags & Scale) ? 2 : (flags & XYScale) ? 4 : (flags & TwoByTwo) ? 8 : 0;
        // Out-of-range glyph numbers are ignored. Testing kept first stops the recursion on
        // repeated or cyclic components.
        if (component + 1 < quint32(offsets.size()) && !kept.contains(component)) {
            kept.insert(component);
            addComponents(glyf, offsets, component, kept);
        }
        // Also stops when the next record would start past this glyph's end.
        if (!(flags & More) || at >= end)
            break;
    }
}

QByteArray fontFile(const QMap<QByteArray, QByteArray> &tables)
{
    const int count = int(tables.size());
    // The largest power of two not above the table count. With 9 tables: power 8, exponent 3,
    // searchRange 128, rangeShift 16.
    int power = 1, exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, quint16(count));
    put16(file, quint16(power * 16));
    put16(file, quint16(exponent));
    put16(file, quint16(count * 16 - power * 16));
    // Tables start after the 12-byte header and a 16-byte entry per table, each padded to 4 bytes.
    // QMap keeps the tags in byte order, so the directory comes out sorted.
    quint32 offset = quint32(12 + 16 * count);
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        file.append(it.key());
        put32(file, checksum(it.value()));
        put32(file, offset);
        put32(file, quint32(it.value().size()));
        offset += quint32((it.value().size() + 3) & ~3);
    }
    for (const QByteArray &table : tables) {
        file.append(table);
        file.append(QByteArray((4 - table.size() % 4) % 4, '\0'));
    }
    return file;
}

} // namespace

QByteArray trueTypeSubset(const QRawFont &font, const QSet<quint32> &glyphs)
{
    QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp"), loca = font.fontTable("loca"), glyf = font.fontTable("glyf");
    // 54 bytes reach the loca format field at 50 in 'head'; 6 bytes reach the glyph count at 4 in
    // 'maxp'.
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty())
        return QByteArray();
    const int glyphCount = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) == 1;
    if (loca.size() < (glyphCount + 1) * (longOffsets ? 4 : 2))
        return QByteArray();
    const QVector<quint32> offsets = glyphOffsets(loca, longOffsets, glyphCount);

    QSet<quint32> kept{0}; // the "missing" glyph is always there
    for (quint32 g : glyphs)
        if (g < quint32(glyphCount))
            kept.insert(g);
    // Loops over a copy because addComponents inserts into kept.
    for (quint32 g : QSet<quint32>(kept))
        addComponents(glyf, offsets, g, kept);

    QByteArray newGlyf, newLoca;
    for (int g = 0; g < glyphCount; ++g) {
        put32(newLoca, quint32(newGlyf.size()));
        const quint32 start = offsets.at(g), end = offsets.at(g + 1);
        // Glyphs that are not kept, have no outline or lie past 'glyf' get a zero-length entry:
        // their loca offset repeats the next one.
        if (kept.contains(quint32(g)) && end > start && end <= quint32(glyf.size())) {
            newGlyf.append(glyf.mid(int(start), int(end - start)));
            // Pads each outline to 4 bytes so the offsets stay aligned.
            newGlyf.append(QByteArray((4 - newGlyf.size() % 4) % 4, '\0'));
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    // Long offsets; the whole file's checksum is not needed by a PDF reader.
    head[50] = 0;
    head[51] = 1;
    // Bytes 8 to 11 of 'head' hold the whole-file checksum adjustment.
    memset(head.data() + 8, 0, 4);

    QMap<QByteArray, QByteArray> tables{{"head", head}, {"maxp", maxp}, {"loca", newLoca}, {"glyf", newGlyf}};
    // The last three are hinting tables and may be absent. 'hmtx' is copied whole, which works
    // because glyph numbers are kept.
    for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables.insert(QByteArray(tag), table);
    }
    // Without these two tables there are no advance widths, so no file is made.
    if (!tables.contains("hhea") || !tables.contains("hmtx"))
        return QByteArray();
    return fontFile(tables);
}
