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
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "reportrenderer.h"

class QIODevice;

// A PDF file written straight from the drawings of a report's pages, page by page as they come: each
// line of text one operator, the faces embedded at the end with only the glyphs used. It knows only what a
// report draws (rules, frames, texts in TrueType faces) and is many times quicker than a general PDF
// paint engine, which places every glyph on its own. A page drawing is in device units of `dpi`, its
// top-left corner at the origin. Pages are drawn and set in PDF operators on a thread of their own while
// the next page is laid out, and compressed and written on another; a few pages wait for each at most.
// The faces are the page thread's: made and let go there, and embedded there at the end.
class PdfWriter {
public:
    // A page's drawing, made on the page thread (with faces of that thread).
    using Drawing = std::function<ReportRenderer::PageDrawing()>;

    PdfWriter(QIODevice &out, const QSizeF &pageSizeInPoints, double dpi, const QString &title);
    ~PdfWriter(); // the pages not written yet are dropped
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    // Adds a page; false once the file could not be written or a face could not be embedded.
    bool addPage(Drawing draw);
    // Waits at most `msecs` for the pages added to be written; true once they are (finish() is then quick).
    bool waitForPages(int msecs);
    // Whether the faces drawn so far could all be embedded (TrueType outlines); the pages after one that
    // cannot are dropped.
    bool embedded() const { return m_embedded; }
    // Writes the faces, the page tree and the cross-reference table; false when the file could not be
    // written or a face embedded.
    bool finish();

private:
    struct Face;
    Face &faceOf(const QRawFont &font);
    int reserve();
    void begin(int object);
    void write(QByteArrayView bytes);
    void writeStream(int object, const QByteArray &data, const QByteArray &extra = QByteArray());
    static void appendText(QByteArray &out, const TextRuns::Run &run, Face &face, QPoint *at, bool *placed);
    void writeFace(const Face &face, int index);
    void writePages();
    bool setPage(const ReportRenderer::PageDrawing &drawing);
    void packPages();
    void writeTail();
    void stopWriting(bool finishing);

    // The packing thread's until it ends, then the page thread's.
    QIODevice &m_out;
    qint64 m_written = 0;
    QVector<qint64> m_offsets; // of each object, by number (0 unused)
    class Deflater;
    std::unique_ptr<Deflater> m_deflater;
    // The page thread's.
    QSizeF m_page;
    double m_scale; // points per device unit
    QString m_title;
    int m_objects; // numbers given so far
    QVector<int> m_pages;
    QVector<Face *> m_faces;

    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_embedded{true};
    std::mutex m_mutex;
    std::condition_variable m_queued, m_taken;
    std::deque<Drawing> m_queue;
    int m_unwritten = 0; // pages added and not yet written
    bool m_closing = false;
    bool m_finishing = false;
    std::thread m_writer;
    // A page set in operators, for the packing thread.
    struct Set {
        int object = 0;
        int contents = 0;
        QByteArray content;
    };
    std::condition_variable m_set, m_packTaken;
    std::deque<Set> m_packs;
    bool m_packing = true;
    std::thread m_packer;
};
