/*
 * Checks the Values functions that turn stored values into text and typed text into values, with
 * dates day first, dots for thousands and a comma for decimals. Data-driven cases cover display()
 * with and without a format, and parseNumber(). Plain cases cover whole numbers, the point-decimal
 * text used in SQL, the Spanish month abbreviations and parsed dates.
 */
#include <QtTest>

#include "platform/values.h"

// One rule for numbers, dates and yes/no everywhere: what grids and reports show, what users type.
class TestValues : public QObject {
    Q_OBJECT
private slots:
    void display_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // An invalid value shows as empty text.
        QTest::newRow("null") << QVariant() << "" << "";
        // With no format, an ISO date text shows as day/month/year and its midnight time is
        // dropped.
        QTest::newRow("iso text date") << QVariant("2024-03-05 00:00:00") << "" << "05/03/2024";
        QTest::newRow("date value") << QVariant(QDate(2024, 12, 1)) << "" << "01/12/2024";
        QTest::newRow("spanish month") << QVariant("2024-03-05") << "d-MMM-yy" << "5-mar-24";
        QTest::newRow("september in three letters") << QVariant(QDate(2020, 9, 24)) << "d-MMM-yy" << "24-sep-20";
        // Quoted text is kept as written, so only the second MMM becomes the month name.
        QTest::newRow("month in full") << QVariant(QDate(2020, 9, 24)) << "d 'MMM' MMMM" << "24 MMM septiembre";
        QTest::newRow("money") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
        QTest::newRow("negative millions") << QVariant(-1234567.0) << "#,##0" << "-1.234.567";
        QTest::newRow("six digits") << QVariant(150000.0) << "#,##0" << "150.000";
        QTest::newRow("three digits") << QVariant(900.0) << "#,##0.00" << "900,00";
        // A format without a comma groups nothing but still writes the decimal comma.
        QTest::newRow("fixed without grouping") << QVariant(1234.5) << "0.0" << "1234,5";
        // An integer with no format is shown without grouping, unlike the formatted 150000 above.
        QTest::newRow("integer as given") << QVariant(qlonglong(150000)) << "" << "150000";
        QTest::newRow("real with decimals") << QVariant(2.25) << "" << "2,25";
        QTest::newRow("yes") << QVariant(1) << "Yes/No" << "Sí";
        QTest::newRow("no") << QVariant(0) << "Yes/No" << "No";
        QTest::newRow("code text untouched") << QVariant("C12") << "" << "C12";
        // Text shaped like a date but with month 13 is left as it was given.
        QTest::newRow("a code is not a date") << QVariant("2024-13-01") << "" << "2024-13-01";
    }
    void display()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(Values::display(value, format), expected);
    }

    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        QTest::newRow("whole") << "1500" << true << 1500.0;
        QTest::newRow("decimal comma") << "1500,50" << true << 1500.5;
        QTest::newRow("thousands and comma") << "1.500,50" << true << 1500.5;
        // A dot followed by three digits groups thousands, so 150.000 is 150000; 1.50 below, with
        // two digits after the dot, reads as a decimal point.
        QTest::newRow("thousands dots") << "150.000" << true << 150000.0;
        QTest::newRow("decimal point") << "1500.5" << true << 1500.5;
        QTest::newRow("point before two digits") << "1.50" << true << 1.5;
        QTest::newRow("millions in dots") << "12.345.678" << true << 12345678.0;
        QTest::newRow("blanks around") << " 12 " << true << 12.0;
        QTest::newRow("empty") << "" << false << 0.0;
        // Two commas cannot both be decimal marks, so the text is rejected.
        QTest::newRow("two commas") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        // Anything besides digits, separators and surrounding blanks makes the text no number.
        QTest::newRow("sql") << "1 OR 1=1" << false << 0.0;
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        const auto parsed = Values::parseNumber(typed);
        QCOMPARE(bool(parsed), valid);
        if (valid)
            QCOMPARE(*parsed, expected);
    }

    void wholeNumbersAndSqlText()
    {
        QCOMPARE(Values::parseWhole(QStringLiteral(" 3 ")).value_or(-1), 3L);
        // A decimal comma is rejected rather than cut off to the whole part.
        QVERIFY(!Values::parseWhole(QStringLiteral("3,5")));
        QVERIFY(!Values::parseWhole(QStringLiteral("1234567890"))); // more than a long column holds
        // SQL text uses a point and no trailing zeros, whatever the display rules are.
        QCOMPARE(Values::sqlNumber(1500.5), QStringLiteral("1500.5"));
        QCOMPARE(Values::sqlNumber(900), QStringLiteral("900"));
    }

    void everyMonthInThreeLetters()
    {
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << Values::date(QDate(2024, month, 1), QStringLiteral("MMM"));
        // Every month gives a lower-case Spanish abbreviation of three letters.
        QCOMPARE(months.join(' '), QStringLiteral("ene feb mar abr may jun jul ago sep oct nov dic"));
    }

    // Day first; a two-digit year from 1950 to 2049; the US month-first form is no date.
    void typedDates()
    {
        QCOMPARE(Values::parseDate(QStringLiteral("6/12/2026")).date(), QDate(2026, 12, 6));
        QCOMPARE(Values::parseDate(QStringLiteral("06/12/26")).date(), QDate(2026, 12, 6));
        QCOMPARE(Values::parseDate(QStringLiteral("31/12/49")).date(), QDate(2049, 12, 31));
        QCOMPARE(Values::parseDate(QStringLiteral("1-1-50")).date(), QDate(1950, 1, 1));
        // Year 00 reads as 2000, a leap year, so 29 February is accepted.
        QCOMPARE(Values::parseDate(QStringLiteral("29/2/00")).date(), QDate(2000, 2, 29));
        // An impossible day gives an invalid date rather than rolling over into March.
        QVERIFY(!Values::parseDate(QStringLiteral("31/02/2026")).isValid());
        // Month 13 fails, so 1/13/2026 read month first is refused.
        QVERIFY(!Values::parseDate(QStringLiteral("1/13/2026")).isValid());
        // The fraction after the seconds is kept: .5 becomes 500 milliseconds.
        QCOMPARE(Values::parseIsoDateTime(u"2026-12-06 10:30:05.5"), QDateTime(QDate(2026, 12, 6), QTime(10, 30, 5, 500)));
    }
};

// No application object is created; the functions under test need none.
QTEST_APPLESS_MAIN(TestValues)
#include "test_values.moc"
