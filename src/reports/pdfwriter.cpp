#include "pdfwriter.h"

#include <QHash>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>

#include "truetypesubset.h"

#include <zlib.h>

namespace {

// The objects every file has, by number.
enum : int { kCatalog = 1, kPages = 2, kResources = 3, kInfo = 4, kFirstFree = 5 };

// Device units are small (1/1200 inch): whole ones place anything as finely as print needs.
QByteArray number(qreal value)
{
    return QByteArray::number(qRound64(value));
}

QByteArray decimal(qreal value)
{
    return QByteArray::number(value, 'f', 4);
}

QByteArray colour(const QColor &c, const char *op)
{
    // Reports draw in a few colours: each is written out once.
    static thread_local QHash<QPair<QRgb, char>, QByteArray> known;
    const auto key = qMakePair(c.rgb(), op[0]);
    auto it = known.constFind(key);
    if (it == known.constEnd())
        it = known.insert(key, decimal(c.redF()) + ' ' + decimal(c.greenF()) + ' ' + decimal(c.blueF()) + ' ' + op + '\n');
    return it.value();
}

void hex4(QByteArray &out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char bytes[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                           digits[value & 15]};
    out.append(bytes, 4);
}

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray textString(const QString &text)
{
    QByteArray out("<FEFF");
    for (const QChar c : text)
        hex4(out, c.unicode());
    return out + '>';
}

// A glyph as the two bytes of a string of an Identity-H face, escaped where a PDF string needs it.
char *putGlyph(char *out, quint32 glyph)
{
    for (const char byte : {char((glyph >> 8) & 0xFF), char(glyph & 0xFF)}) {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            *out++ = '\\';
            *out++ = byte;
            break;
        case '\r': // a bare end of line in a string reads as a line feed
            *out++ = '\\';
            *out++ = 'r';
            break;
        case '\n':
            *out++ = '\\';
            *out++ = 'n';
            break;
        default:
            *out++ = byte;
        }
    }
    return out;
}

char *putNumber(char *out, qint64 value)
{
    return std::to_chars(out, out + 24, value).ptr;
}

} // namespace

// Compresses the streams of the file one after another. A page's stream is a few kilobytes: with zlib's
// usual window and hash tables, making them ready for each stream takes longer than compressing it.
class PdfWriter::Deflater {
public:
    Deflater()
    {
        // The fastest level: a page's text compresses well at any level.
        m_ready = deflateInit2(&m_stream, 1, Z_DEFLATED, 12, 6, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~Deflater()
    {
        if (m_ready)
            deflateEnd(&m_stream);
    }
    // The zlib stream of the data; empty when zlib failed.
    QByteArray deflated(const QByteArray &data)
    {
        if (!m_ready || deflateReset(&m_stream) != Z_OK)
            return QByteArray();
        QByteArray out(qsizetype(deflateBound(&m_stream, uLong(data.size()))), Qt::Uninitialized);
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        m_stream.avail_in = uInt(data.size());
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data());
        m_stream.avail_out = uInt(out.size());
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return QByteArray();
        out.truncate(qsizetype(m_stream.total_out));
        return out;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

namespace {

void appendNumber(QByteArray &out, qreal value)
{
    char digits[24];
    out.append(digits, putNumber(digits, qRound64(value)) - digits);
}

} // namespace

// A face as the file embeds it: its glyphs' widths and characters, gathered as pages use them.
struct PdfWriter::Face {
    QRawFont font;
    QByteArray resource; // "F1"
    int object = 0;      // of its Type0 font
    QMap<quint32, int> widths; // per glyph used, in thousandths of the size
    QHash<quint32, QChar> characters;
    std::vector<bool> used = std::vector<bool>(65536, false);
    bool embeddable = false; // TrueType outlines
};

// Pages waiting for the page thread at most: a page's items are a few kilobytes.
const size_t kQueuedPages = 64;

PdfWriter::PdfWriter(QIODevice &out, const QSizeF &pageSizeInPoints, double dpi, const QString &title)
    : m_out(out), m_deflater(std::make_unique<Deflater>()), m_page(pageSizeInPoints), m_scale(72.0 / dpi),
      m_title(title), m_objects(kFirstFree - 1)
{
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    m_writer = std::thread([this] { writePages(); });
}

PdfWriter::~PdfWriter()
{
    stopWriting(false);
}

// Ends the page thread: with the rest of the file when `finishing`, otherwise dropping what waits.
void PdfWriter::stopWriting(bool finishing)
{
    if (!m_writer.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        m_finishing = finishing;
        if (!finishing)
            m_queue.clear();
    }
    m_queued.notify_all();
    m_writer.join();
}

void PdfWriter::writePages()
{
    m_packer = std::thread([this] { packPages(); });
    for (;;) {
        Drawing draw;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_queued.wait(lock, [this] { return m_closing || !m_queue.empty(); });
            if (m_queue.empty())
                break;
            draw = std::move(m_queue.front());
            m_queue.pop_front();
        }
        m_taken.notify_all();
        if (m_failed || !m_embedded || !setPage(draw())) {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_unwritten;
        }
        m_taken.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packing = false;
        if (!m_finishing)
            m_packs.clear();
    }
    m_set.notify_all();
    m_packer.join();
    // The rest of the file is written here, after the last page.
    if (m_finishing && !m_failed && m_embedded)
        writeTail();
    qDeleteAll(m_faces);
    m_faces.clear();
}

// Sets a page in PDF operators and hands it to the packing thread; false when a face of it cannot be
// embedded.
bool PdfWriter::setPage(const ReportRenderer::PageDrawing &drawing)
{
    // Device units, y downwards from the top of the page.
    QByteArray content = "q " + decimal(m_scale) + " 0 0 " + decimal(-m_scale) + " 0 " + decimal(m_page.height())
        + " cm\n";
    for (const ReportRenderer::Rule &rule : drawing.rules) {
        content += colour(rule.color, "RG") + number(rule.width) + " w\n";
        const QRectF &r = rule.rect;
        if (rule.frame)
            content += number(r.x()) + ' ' + number(r.y()) + ' ' + number(r.width()) + ' ' + number(r.height()) + " re S\n";
        else
            content += number(r.left()) + ' ' + number(r.top()) + " m " + number(r.right()) + ' ' + number(r.bottom())
                + " l S\n";
    }
    content += "BT\n";
    // Each line is placed from the one before (Td), the first from the page's corner.
    QPoint at;
    bool placed = false;
    for (const TextRuns::Run &run : drawing.texts.runs()) {
        Face &face = faceOf(run.font);
        if (!face.embeddable) {
            m_embedded = false;
            return false;
        }
        appendText(content, run, face, &at, &placed);
    }
    content += "ET\nQ\n";
    Set page{reserve(), reserve(), std::move(content)};
    m_pages.append(page.object);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_packTaken.wait(lock, [this] { return m_packs.size() < kQueuedPages; });
        m_packs.push_back(std::move(page));
    }
    m_set.notify_one();
    return true;
}

// The packing thread: compresses and writes the pages set, in their order.
void PdfWriter::packPages()
{
    for (;;) {
        Set page;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_set.wait(lock, [this] { return !m_packing || !m_packs.empty(); });
            if (m_packs.empty())
                return;
            page = std::move(m_packs.front());
            m_packs.pop_front();
        }
        m_packTaken.notify_one();
        begin(page.object);
        write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + decimal(m_page.width()) + ' ' + decimal(m_page.height())
              + "] /Resources 3 0 R /Contents " + QByteArray::number(page.contents) + " 0 R >>\nendobj\n");
        writeStream(page.contents, page.content);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_unwritten;
        }
        m_taken.notify_all();
    }
}

int PdfWriter::reserve()
{
    return ++m_objects;
}

void PdfWriter::begin(int object)
{
    if (object >= m_offsets.size())
        m_offsets.resize(object + 1);
    m_offsets[object] = m_written;
    write(QByteArray::number(object) + " 0 obj\n");
}

void PdfWriter::write(QByteArrayView bytes)
{
    if (m_failed)
        return;
    if (m_out.write(bytes.data(), bytes.size()) != bytes.size())
        m_failed = true;
    m_written += bytes.size();
}

void PdfWriter::writeStream(int object, const QByteArray &data, const QByteArray &extra)
{
    const QByteArray packed = m_deflater->deflated(data);
    if (packed.isEmpty())
        m_failed = true;
    begin(object);
    write("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + extra + " >>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

PdfWriter::Face &PdfWriter::faceOf(const QRawFont &font)
{
    // One embedded face for every size of it.
    for (Face *face : m_faces)
        if (face->font == font)
            return *face;
    for (Face *face : m_faces)
        if (face->font.familyName() == font.familyName() && face->font.styleName() == font.styleName()
            && face->font.weight() == font.weight() && face->font.style() == font.style())
            return *face;
    auto *face = new Face;
    face->font = font;
    face->resource = "F" + QByteArray::number(m_faces.size() + 1);
    face->object = reserve();
    face->embeddable = !font.fontTable("glyf").isEmpty() && !font.fontTable("hmtx").isEmpty();
    m_faces.append(face);
    return *face;
}

// A run's lines as text operators, each line one string of two-byte glyphs, with its glyphs' widths and
// characters noted. `at` is where the line before began, in whole device units, once one is `placed`.
void PdfWriter::appendText(QByteArray &out, const TextRuns::Run &run, Face &face, QPoint *at, bool *placed)
{
    const qreal size = run.font.pixelSize();
    out += colour(run.color, "rg") + '/' + face.resource + ' ' + decimal(size) + " Tf\n";
    const auto note = [&face, size](quint32 glyph, qreal advance, QChar character) {
        glyph &= 0xFFFF;
        if (!face.used[glyph]) {
            face.used[glyph] = true;
            face.widths.insert(glyph, qRound(advance * 1000 / size));
            face.characters.insert(glyph, character);
        }
    };
    for (const TextRuns::Line &line : run.lines) {
        if (line.to <= line.from && !line.ellipsis)
            continue;
        // Room for the operators and every glyph escaped.
        const qsizetype used = out.size();
        out.resize(used + 64 + 4 * (line.to - line.from + 1));
        char *p = out.data() + used;
        const QPoint origin(int(qRound64(line.origin.x())), int(qRound64(line.origin.y())));
        if (*placed) {
            // Text space runs upwards, the page's device units downwards.
            p = putNumber(p, origin.x() - at->x());
            *p++ = ' ';
            p = putNumber(p, at->y() - origin.y());
            p = std::copy_n(" Td (", 5, p);
        } else {
            p = std::copy_n("1 0 0 -1 ", 9, p);
            p = putNumber(p, origin.x());
            *p++ = ' ';
            p = putNumber(p, origin.y());
            p = std::copy_n(" Tm (", 5, p);
            *placed = true;
        }
        *at = origin;
        for (int i = line.from; i < line.to; ++i) {
            const quint32 glyph = line.shaped.glyphs.at(i);
            note(glyph, line.shaped.advances.at(i).x(), i < line.text.size() ? line.text.at(i) : QChar(0xFFFD));
            p = putGlyph(p, glyph);
        }
        if (line.ellipsis) {
            note(line.ellipsis, line.ellipsisAdvance, QChar(0x2026));
            p = putGlyph(p, line.ellipsis);
        }
        p = std::copy_n(") Tj\n", 5, p);
        out.truncate(p - out.constData());
    }
}

bool PdfWriter::addPage(Drawing draw)
{
    bool wasEmpty;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_taken.wait(lock, [this] { return m_queue.size() < kQueuedPages; });
        wasEmpty = m_queue.empty();
        m_queue.push_back(std::move(draw));
        ++m_unwritten;
    }
    // The page thread sleeps only on an empty queue.
    if (wasEmpty)
        m_queued.notify_one();
    return !m_failed && m_embedded;
}

bool PdfWriter::waitForPages(int msecs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_taken.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return m_unwritten == 0; });
}

void PdfWriter::writeFace(const Face &face, int index)
{
    const QRawFont &font = face.font;
    const qreal size = font.pixelSize();
    const auto thousandths = [size](qreal v) { return QByteArray::number(qRound(v * 1000 / size)); };
    QSet<quint32> glyphs;
    for (auto it = face.widths.constBegin(); it != face.widths.constEnd(); ++it)
        glyphs.insert(it.key());
    const QByteArray program = trueTypeSubset(font, glyphs);
    const QByteArray head = font.fontTable("head");
    const qreal unitsPerEm = head.size() >= 54 ? qFromBigEndian<quint16>(head.constData() + 18) : 1000;
    const auto box = [&](int at) {
        return QByteArray::number(qRound(qFromBigEndian<qint16>(head.constData() + at) * 1000 / unitsPerEm));
    };
    const QByteArray name = "VQ" + QByteArray(4, char('A' + index % 26)) + '+'
        + font.familyName().remove(QLatin1Char(' ')).toLatin1() + '-' + font.styleName().remove(QLatin1Char(' ')).toLatin1();

    const int file = reserve(), descriptor = reserve(), cidFont = reserve(), toUnicode = reserve();
    writeStream(file, program, " /Length1 " + QByteArray::number(program.size()));
    begin(descriptor);
    write("<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + box(36) + ' ' + box(38) + ' '
          + box(40) + ' ' + box(42) + "] /ItalicAngle 0 /Ascent " + thousandths(font.ascent()) + " /Descent -"
          + thousandths(font.descent()) + " /CapHeight " + thousandths(font.capHeight()) + " /StemV 80 /FontFile2 "
          + QByteArray::number(file) + " 0 R >>\nendobj\n");
    QByteArray widths;
    for (auto it = face.widths.constBegin(); it != face.widths.constEnd(); ++it)
        widths += QByteArray::number(it.key()) + " [" + QByteArray::number(it.value()) + "] ";
    begin(cidFont);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
          + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
          + QByteArray::number(descriptor) + " 0 R /DW 1000 /W [" + widths + "] /CIDToGIDMap /Identity >>\nendobj\n");
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QList<quint32> mapped = face.characters.keys();
    for (int from = 0; from < mapped.size(); from += 100) {
        const int count = std::min(100, int(mapped.size()) - from);
        cmap += QByteArray::number(count) + " beginbfchar\n";
        for (int i = from; i < from + count; ++i) {
            cmap += '<';
            hex4(cmap, mapped.at(i));
            cmap += "> <";
            hex4(cmap, face.characters.value(mapped.at(i)).unicode());
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    writeStream(toUnicode, cmap);
    begin(face.object);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
          + QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n");
}

bool PdfWriter::finish()
{
    stopWriting(true);
    return !m_failed && m_embedded;
}

void PdfWriter::writeTail()
{
    QByteArray fonts;
    for (const Face *face : std::as_const(m_faces)) {
        writeFace(*face, int(m_faces.indexOf(face)));
        fonts += '/' + face->resource + ' ' + QByteArray::number(face->object) + " 0 R ";
    }
    begin(kResources);
    write("<< /ProcSet [/PDF /Text] /Font << " + fonts + ">> >>\nendobj\n");
    QByteArray kids;
    kids.reserve(int(m_pages.size()) * 12);
    for (int page : std::as_const(m_pages)) {
        appendNumber(kids, page);
        kids += " 0 R ";
    }
    begin(kPages);
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(m_pages.size()) + " >>\nendobj\n");
    begin(kCatalog);
    write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
    begin(kInfo);
    write("<< /Title " + textString(m_title) + " /Creator " + textString(QStringLiteral("Varnoque")) + " >>\nendobj\n");

    const qint64 xref = m_written;
    m_offsets.resize(m_objects + 1);
    QByteArray table = "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n0000000000 65535 f \n";
    // Tens of thousands of pages make hundreds of thousands of lines: each written in place.
    const int head = int(table.size());
    table.resize(head + int(m_offsets.size() - 1) * 20);
    char *line = table.data() + head;
    for (int object = 1; object < m_offsets.size(); ++object, line += 20) {
        qint64 offset = m_offsets.at(object);
        for (int digit = 9; digit >= 0; --digit, offset /= 10)
            line[digit] = char('0' + offset % 10);
        memcpy(line + 10, " 00000 n \n", 10);
    }
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(m_offsets.size()) + " /Root 1 0 R /Info 4 0 R >>\nstartxref\n"
          + QByteArray::number(xref) + "\n%%EOF\n");
}
