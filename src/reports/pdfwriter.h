#pragma once
#include <QByteArray>
#include <QPoint>
#include <QRawFont>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "reportrenderer.h"

class QIODevice;

// A PDF file written straight from the drawings of a report's pages, page by page as they come: each
// line of text one operator, the faces embedded at the end with only the glyphs used. It knows only what a
// report draws (rules, frames, texts in TrueType faces) and is many times quicker than a general PDF
// paint engine, which places every glyph on its own. A page drawing is in device units of `dpi`, its
// top-left corner at the origin. Pages are set in PDF operators, compressed and written on a thread of
// their own while the next page is laid out; a few pages wait for it at most.
class PdfWriter {
public:
    PdfWriter(QIODevice &out, const QSizeF &pageSizeInPoints, double dpi, const QString &title);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Whether the faces of a drawing can be embedded (TrueType outlines).
    static bool canWrite(const ReportRenderer::PageDrawing &drawing);
    // Writes a page; false when the file could not be written.
    bool addPage(const ReportRenderer::PageDrawing &drawing);
    // Waits at most `msecs` for the pages added to be written; true once they are (finish() is then quick).
    bool waitForPages(int msecs);
    // Writes the faces, the page tree and the cross-reference table; false when the file could not be
    // written.
    bool finish();

private:
    struct Face;
    // A run of a page's texts as the page thread sets it.
    struct Text {
        Face *face;
        qreal size;
        QColor color;
        QVector<TextRuns::Line> lines;
    };
    struct Page {
        int object;
        int contents;
        QByteArray rules; // the page's operators before its texts
        QVector<Text> texts;
    };
    Face &faceOf(const QRawFont &font);
    int reserve();
    void begin(int object);
    void write(QByteArrayView bytes);
    void writeStream(int object, const QByteArray &data, const QByteArray &extra = QByteArray());
    static void appendText(QByteArray &out, const Text &text, QPoint *at, bool *placed);
    void writeFace(const Face &face, int index);
    void writePages();
    void writePage(const Page &page);
    void stopWriting();

    // Written by the page thread until finish(), then by the caller's.
    QIODevice &m_out;
    qint64 m_written = 0;
    std::atomic<bool> m_failed{false};
    QVector<qint64> m_offsets; // of each object, by number (0 unused)

    QSizeF m_page;
    double m_scale; // points per device unit
    QString m_title;
    int m_objects; // numbers given so far
    QVector<int> m_pages;
    QVector<Face *> m_faces;
    class Deflater;
    std::unique_ptr<Deflater> m_deflater; // the page thread's until finish(), then the caller's

    std::mutex m_mutex;
    std::condition_variable m_queued, m_taken;
    std::deque<Page> m_queue;
    int m_unwritten = 0; // pages added and not yet written
    bool m_closing = false;
    std::thread m_writer;
};
