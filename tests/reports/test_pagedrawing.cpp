#include <QtTest>

#include "pdftext.h"
#include "reports/pdfwriter.h"
#include "reports/reportformat.h"
#include "reports/textruns.h"

namespace {

// The report's text face at the scale of a PDF file (1200 dots per inch).
TextFace face(int weight = 400)
{
    ReportFont font;
    font.weight = weight;
    return textFaceOf(ReportFormat::font(font, 1200.0 / 1440.0));
}

qreal widthOf(const TextRuns::Line &line)
{
    qreal width = line.ellipsisAdvance;
    for (int i = line.from; i < line.to; ++i)
        width += line.shaped.advances.at(i).x();
    return width;
}

QString shown(const TextRuns::Line &line)
{
    return line.text.mid(line.from, line.to - line.from) + (line.ellipsis ? QStringLiteral("…") : QString());
}

const Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
const QString kLong = QStringLiteral("Avenida Luis Alberto de Herrera esquina Rambla República de México");

} // namespace

// How a page's texts are set in their boxes, and the PDF file the report's own writer makes of them.
class TestPageDrawing : public QObject {
    Q_OBJECT
private slots:
    void dataIsCutToItsBoxCaptionsRunOn()
    {
        const QRectF box(100, 100, 1200, 200); // one line's room
        TextRuns runs;
        runs.add(kLong, box, face(), Qt::black, kTopLeft, TextRuns::Cut);
        runs.add(kLong, box.translated(0, 300), face(700), Qt::black, kTopLeft, TextRuns::RunOver);
        runs.add(QStringLiteral("Sí"), box.translated(0, 600), face(), Qt::black, kTopLeft, TextRuns::Cut);
        QCOMPARE(runs.runs().size(), 2); // one run for each face
        const TextRuns::Line cut = runs.runs().at(0).lines.at(0);
        QVERIFY(cut.ellipsis && widthOf(cut) <= box.width() && widthOf(cut) > box.width() * 0.8);
        QVERIFY(shown(cut).startsWith("Avenida Luis") && shown(cut).endsWith("…"));
        const TextRuns::Line caption = runs.runs().at(1).lines.at(0);
        QCOMPARE(shown(caption), kLong);
        QVERIFY(widthOf(caption) > box.width());
        QCOMPARE(shown(runs.runs().at(0).lines.at(1)), QString("Sí"));
        QCOMPARE(runs.runs().at(0).lines.at(1).origin, QPointF(box.left(), box.top() + 600 + face().raw.ascent()));
    }

    void textTheFaceCannotShowIsStillSet()
    {
        // A character the face has no glyph for: Qt's own layout sets the text, in another face where
        // there is one; nothing of it is lost.
        // The faces' runs come in the order the text is read, whichever face comes first.
        const auto setAs = [](const QString &text) {
            TextRuns runs;
            runs.add(text, QRectF(0, 0, 3000, 200), face(), Qt::black, kTopLeft, TextRuns::Cut);
            QString characters;
            for (const TextRuns::Run &run : runs.runs())
                for (const TextRuns::Line &line : run.lines)
                    characters += line.text.mid(line.from, line.to - line.from);
            return characters;
        };
        const QString latinFirst = setAs(QString::fromUtf8("Ana Lee 李安"));
        QVERIFY(latinFirst.size() >= 8);
        QVERIFY(latinFirst.startsWith("Ana"));
        QVERIFY(setAs(QString::fromUtf8("李安 Ana Lee")).startsWith(QString::fromUtf8("李安")));
    }

    void textsWrapAtSpacesAlignAndStayInTheirBox()
    {
        const TextFace f = face();
        const qreal line = f.raw.ascent() + f.raw.descent();
        // Room for two lines and a half: the third line of the data is left out, no word is broken.
        const QRectF box(0, 0, 1500, line * 2.5);
        TextRuns runs;
        runs.add(kLong, box, f, Qt::black, kTopLeft, TextRuns::Cut);
        const QVector<TextRuns::Line> lines = runs.runs().at(0).lines;
        QCOMPARE(lines.size(), 2);
        QVERIFY(kLong.startsWith(shown(lines.at(0)) + ' '));
        QVERIFY(kLong.mid(shown(lines.at(0)).size() + 1).startsWith(shown(lines.at(1)) + ' '));
        QCOMPARE(lines.at(1).origin.y() - lines.at(0).origin.y(), line);
        for (const TextRuns::Line &l : lines)
            QVERIFY(widthOf(l) <= box.width());

        // A number aligned to the right ends at the right of its box, one centred stands in the middle.
        TextRuns aligned;
        const QRectF cell(1000, 0, 1200, 200);
        aligned.add("12.345,00", cell, f, Qt::black, Qt::AlignRight | Qt::AlignTop, TextRuns::Cut);
        aligned.add("12.345,00", cell, f, Qt::black, Qt::AlignHCenter | Qt::AlignTop, TextRuns::Cut);
        const TextRuns::Line right = aligned.runs().at(0).lines.at(0), centred = aligned.runs().at(0).lines.at(1);
        QVERIFY(qAbs(right.origin.x() + widthOf(right) - cell.right()) < 0.01);
        QVERIFY(qAbs(centred.origin.x() + widthOf(centred) / 2 - cell.center().x()) < 0.01);
    }

    void pdfFileReadsBackItsTextsWithTheGlyphsItUses()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the PDF text");
        QTemporaryDir dir;
        const QString path = dir.filePath("prueba.pdf");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        PdfWriter pdf(out, QSizeF(595.3, 841.9), 1200, "Prueba");
        for (int page = 1; page <= 2; ++page) {
            // Drawn on the writer's thread, in faces of that thread.
            QVERIFY(pdf.addPage([page] {
                ReportRenderer::PageDrawing drawing;
                drawing.rules << ReportRenderer::Rule{false, QRectF(100, 700, 8000, 0), 12, Qt::black};
                drawing.texts.add(QString("Número: ñandú, “Sí” página %1").arg(page), QRectF(100, 300, 8000, 200),
                                  face(700), Qt::blue, kTopLeft, TextRuns::RunOver);
                drawing.texts.add(kLong, QRectF(100, 900, 1200, 200), face(), Qt::black, kTopLeft, TextRuns::Cut);
                return drawing;
            }));
        }
        QVERIFY(pdf.finish());
        QVERIFY(pdf.embedded());
        out.close();
        const QStringList pages = pdfPages(path);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages.at(1).contains("Número: ñandú, “Sí” página 2"), qPrintable(pages.at(1)));
        QVERIFY(pages.at(0).contains(QRegularExpression("Avenida Luis [^\\n]*…")));
        // Only the glyphs used travel with the file: a whole face alone is several hundred kilobytes.
        QVERIFY(QFileInfo(path).size() < 60 * 1024);
    }
};

QTEST_MAIN(TestPageDrawing)
#include "test_pagedrawing.moc"
