/*
 * Draws the same tab widget twice and requires every pixel to match: once with a base style as the
 * style factory creates it, once with TabFrameStyle over that base. This is done with tabs on
 * three sides, at a small size and with two base styles. A last check requires that installing the
 * style a second time leaves the application's style as the same object.
 */
#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "platform/tabframestyle.h"
#include "support/testenv.h"

// The frame of a tab widget's pages, stretched from a small drawing, against the base style drawing it whole.
class TabFrameStyleTest : public QObject {
    Q_OBJECT

    static QImage drawn(QStyle *style, QTabWidget::TabPosition position, const QSize &size)
    {
        // A fresh widget is built on each call, with a labelled first page and an empty second, so
        // both drawings start from the same state.
        QTabWidget tabs;
        tabs.setStyle(style);
        tabs.setTabPosition(position);
        tabs.addTab(new QLabel(QStringLiteral("Negocio por Inmueble")), QStringLiteral("Negocio por Inmueble"));
        tabs.addTab(new QWidget, QStringLiteral("Empleados"));
        tabs.resize(size);
        tabs.show(); // laid out, as in a window
        // Lets pending layout and paint events run, so the grab shows the widget as a shown window
        // would.
        QCoreApplication::processEvents();
        return tabs.grab().toImage();
    }

private slots:
    void theStretchedFrameLooksAsTheBaseStyleDrawsIt_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("position");
        QTest::addColumn<QSize>("size");
        const QString fusion = QStringLiteral("Fusion");
        QTest::newRow("tabs above, a window's page") << fusion << int(QTabWidget::North) << QSize(778, 599);
        QTest::newRow("tabs below, whose frame has no shadow") << fusion << int(QTabWidget::South) << QSize(400, 300);
        QTest::newRow("tabs at the side") << fusion << int(QTabWidget::West) << QSize(300, 400);
        QTest::newRow("hardly larger than the drawing it is stretched from")
            << fusion << int(QTabWidget::North) << QSize(180, 60);
        QTest::newRow("another style, drawn as it draws itself") << QStringLiteral("Windows") << int(QTabWidget::North)
                                                                  << QSize(400, 300);
    }

    void theStretchedFrameLooksAsTheBaseStyleDrawsIt()
    {
        QFETCH(QString, base);
        QFETCH(int, position);
        QFETCH(QSize, size);
        // QStyleFactory::create() gives null for a style name it does not know, hence the check
        // before drawing.
        const std::unique_ptr<QStyle> whole(QStyleFactory::create(base));
        QVERIFY(whole);
        const std::unique_ptr<QStyle> stretched(new TabFrameStyle(base));
        const auto where = QTabWidget::TabPosition(position);
        const QImage expected = drawn(whole.get(), where, size);
        const QImage actual = drawn(stretched.get(), where, size);
        // Sizes are compared first, so the pixel loop reads both images only inside their bounds.
        QCOMPARE(actual.size(), expected.size());
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (actual.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, drawn whole it is %4")
                                         .arg(x).arg(y)
                                         .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                                         .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))));
    }

    void installingTwiceWrapsTheStyleOnce()
    {
        TabFrameStyle::install();
        QStyle *installed = QApplication::style();
        QVERIFY(qobject_cast<TabFrameStyle *>(installed));
        // A second install must not wrap the wrapper: the application keeps the same style object.
        TabFrameStyle::install();
        QCOMPARE(QApplication::style(), installed);
    }
};

VARNOQUE_TEST_MAIN(TabFrameStyleTest)
#include "test_tabframestyle.moc"
