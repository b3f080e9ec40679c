#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "support/testenv.h"

class TestBound : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    std::unique_ptr<DataControl> open(const QString &sql = QStringLiteral("SELECT * FROM CLIENTES ORDER BY ClienteId"))
    {
        auto dc = std::make_unique<DataControl>();
        dc->setRecordSource(sql);
        dc->Refresh();
        return dc;
    }
    QVariant stored(const QString &column, int cliente)
    {
        return env->scalar(QStringLiteral("SELECT %1 FROM CLIENTES WHERE ClienteId = ?").arg(column), {cliente});
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }
    // Clients 1..3 with origins; origin 2 is "Diario", client 2's origin 9 does not exist.
    void init()
    {
        env->exec("DELETE FROM ORIGENES");
        env->exec("DELETE FROM CLIENTES");
        env->exec("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (1, 'Aviso'), (2, 'Diario'), (3, 'Dato')");
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, OrigenId, FechaIngreso) VALUES "
                  "(1, 'García', 'Ana', 2, '2024-03-05'), (2, 'López', NULL, 9, NULL), (3, 'Pérez', 'Luis', NULL, NULL)");
    }

    void textBoxAndMemoHandTheirTextToTheRow()
    {
        auto dc = open();
        BoundTextBox nombre;
        nombre.bind(dc.get(), "Nombre");
        QCOMPARE(nombre.text(), QStringLiteral("Ana"));
        QVERIFY(!nombre.isChanged());

        // Typed text reaches the row before saving, as the editors' required-field checks read it there.
        nombre.setFocus();
        nombre.selectAll();
        QTest::keyClicks(&nombre, "Eva");
        QVERIFY(nombre.isChanged());
        QCOMPARE(dc->value("Nombre").toString(), QStringLiteral("Eva"));
        nombre.clear();
        QVERIFY(nombre.boundValue().isNull());

        // A move shows the stored value and is not an edit.
        dc->MoveNext();
        dc->MoveNext();
        QCOMPARE(nombre.text(), QStringLiteral("Luis"));
        QVERIFY(!nombre.isChanged() && !dc->hasPendingChanges());

        BoundTextBox orphan;
        {
            auto gone = open();
            orphan.bind(gone.get(), "Apellido");
        }
        orphan.setText("x"); // its data control is gone: nothing to reach, nothing to crash
        QVERIFY(!orphan.dataSource());
    }

    // Text is never cut: what the column cannot hold is refused whole at the save, with the limit told;
    // a box limited by the window says so when a paste does not fit. A character beyond the basic plane
    // counts as one.
    void textLongerThanItsColumnIsRefusedWhole()
    {
        auto dc = open();
        BoundTextBox apellido;
        BoundMemo aspira;
        apellido.bind(dc.get(), "Apellido");
        aspira.bind(dc.get(), "Aspira");
        const QString huge(100000, QLatin1Char('x'));
        apellido.setText(huge);
        QCOMPARE(apellido.text().size(), huge.size());
        QCOMPARE(dc->value("Apellido").toString().size(), huge.size());
        try {
            dc->Update();
            QFAIL("a text longer than its column was stored");
        } catch (const DbError &e) {
            QVERIFY2(e.description().contains(QStringLiteral("«Apellido» admite como máximo 255 caracteres"))
                         && e.description().contains(QStringLiteral("100.000")),
                     qPrintable(e.description()));
        }
        QCOMPARE(stored("Apellido", 1).toString(), QStringLiteral("García"));

        const QString emoji = QString::fromUtf8("😀");
        apellido.setText(emoji.repeated(255)); // 510 UTF-16 units, 255 characters
        aspira.setText(QString(256, QLatin1Char('a')));
        QVERIFY_THROWS_EXCEPTION(DbError, dc->Update());
        QCOMPARE(stored("Apellido", 1).toString(), QStringLiteral("García")); // nothing of the row
        aspira.setText(QString(255, QLatin1Char('a')));
        dc->Update();
        QCOMPARE(stored("Apellido", 1).toString(), emoji.repeated(255));
        QCOMPARE(stored("Aspira", 1).toString().size(), 255);

        BoundTextBox limited;
        limited.setMaxLength(5);
        env->dialogs().clear();
        limited.insert(QStringLiteral("abcdefgh"));
        QCOMPARE(env->dialogs().messages(),
                 QStringList{QStringLiteral("Este dato admite como máximo 5 caracteres: lo que no cabía no se tomó.")});
    }

    void checkBoxWritesOneOrZero()
    {
        env->exec("INSERT INTO INTERESADOS (ClienteId, Frente) VALUES (1, 1)");
        auto dc = open("SELECT * FROM INTERESADOS WHERE ClienteId = 1");
        BoundCheckBox frente;
        frente.bind(dc.get(), "Frente");
        QVERIFY(frente.isChecked());
        frente.loadValue(QStringLiteral("0"));
        QVERIFY(!frente.isChecked() && !frente.isChanged());
        for (int expected : {1, 0}) {
            frente.click();
            dc->Update();
            QCOMPARE(env->scalar("SELECT Frente FROM INTERESADOS WHERE ClienteId = 1").toInt(), expected);
        }
        env->exec("DELETE FROM INTERESADOS");
    }

    void datePickerHasANoDateStateAndSpanishMonths()
    {
        auto dc = open();
        BoundDatePicker ingreso;
        ingreso.setDisplayFormat("d-MMM-yy");
        ingreso.bind(dc.get(), "FechaIngreso");
        QCOMPARE(ingreso.text(), QStringLiteral("5-mar-24"));
        ingreso.setDate(QDate(2024, 9, 1));
        QCOMPARE(ingreso.text(), QStringLiteral("1-sep-24")); // every month in three letters
        QVERIFY(ingreso.isChanged()); // a date the user picks is an edit
        auto *edit = ingreso.findChild<QLineEdit *>();
        for (const char *month : {"oct", "sep"}) { // typed over the month
            edit->setSelection(2, 3);
            QTest::keyClicks(edit, month);
        }
        QCOMPARE(ingreso.date(), QDate(2024, 9, 1));

        dc->MoveNext(); // a client without a date
        QVERIFY(!ingreso.hasDate() && !ingreso.isChanged());
        QCOMPARE(ingreso.text().trimmed(), QString());
        QVERIFY(ingreso.boundValue().isNull());
        // Opened without a date, the calendar shows this month, not the blank date's.
        ingreso.show();
        QTest::mouseClick(&ingreso, Qt::LeftButton, {}, QPoint(ingreso.width() - 4, ingreso.height() / 2)); // the arrow
        QCalendarWidget *calendar = ingreso.calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        QCOMPARE(QDate(calendar->yearShown(), calendar->monthShown(), 1), QDate::currentDate().addDays(1 - QDate::currentDate().day()));
        calendar->window()->hide();

        ingreso.setValue(QDate(2025, 1, 31));
        dc->Update();
        QCOMPARE(stored("FechaIngreso", 2).toString().left(10), QStringLiteral("2025-01-31"));
        ingreso.setNoDate();
        dc->Update();
        QVERIFY(stored("FechaIngreso", 2).isNull());
    }

    // A typed date with a two-digit year, and the driver's own form, read alike wherever a date is read:
    // a box handing it to a picker, the row written, a search of the list.
    void datesReadAlikeEverywhere()
    {
        auto dc = open();
        BoundTextBox typed;
        BoundDatePicker picker;
        typed.bind(dc.get(), "FechaIngreso");
        picker.bind(dc.get(), "FechaIngreso");
        typed.setText("1/2/35");
        QCOMPARE(picker.date(), QDate(2035, 2, 1));
        dc->Update();
        QCOMPARE(stored("date(FechaIngreso)", 1).toString(), QStringLiteral("2035-02-01"));
        picker.loadValue(QStringLiteral("2035-02-01 00:00:00"));
        QCOMPARE(picker.date(), QDate(2035, 2, 1));
        Recordset &rs = dc->recordset();
        for (const char *criterion : {"FechaIngreso = #1/2/35#", "FechaIngreso = #01/02/2035#", "FechaIngreso = #2035-02-01#"}) {
            rs.MoveLast();
            rs.MoveFirst();
            QVERIFY2(rs.Find(criterion) && rs.value("ClienteId").toInt() == 1, criterion);
        }
        rs.MoveFirst();
        QVERIFY(!rs.Find("FechaIngreso = #2/1/35#")); // day first: not the 1st of February
    }

    void comboShowsTheRowOfTheFieldAndWritesItsBoundColumn()
    {
        auto dc = open();
        DataCombo origen;
        origen.setRowSource("SELECT * FROM ORIGENES ORDER BY Descripcion", "Descripcion", "OrigenId");
        origen.bind(dc.get(), "OrigenId");
        QCOMPARE(origen.Text(), QStringLiteral("Diario"));
        QCOMPARE(origen.BoundText().toInt(), 2);

        dc->MoveNext(); // OrigenId 9: no such row
        QCOMPARE(origen.currentIndex(), -1);
        QVERIFY(origen.BoundText().isNull() && !origen.isChanged());

        origen.setCurrentIndex(origen.findText("Aviso"));
        QVERIFY(origen.isChanged());
        dc->Update();
        QCOMPARE(stored("OrigenId", 2).toInt(), 1);

        // Numbers as numbers, text without regard to case.
        origen.setBoundText(QStringLiteral(" 3 "));
        QCOMPARE(origen.Text(), QStringLiteral("Dato"));
        DataCombo byText;
        byText.setRowSource("SELECT * FROM ORIGENES", "Descripcion", "Descripcion");
        byText.setBoundText("DIARIO");
        QCOMPARE(byText.BoundText().toString(), QStringLiteral("Diario"));

    }

    void comboSignalsEveryChangeOfItsBoundText()
    {
        DataCombo combo;
        combo.setRowSource("SELECT * FROM ORIGENES ORDER BY OrigenId", "Descripcion", "OrigenId");
        QSignalSpy spy(&combo, &DataCombo::changed);
        combo.setBoundText(2);
        combo.setBoundText("2"); // the same value
        QCOMPARE(spy.count(), 1);
        combo.setCurrentIndex(0); // as a user choice
        QCOMPARE(spy.count(), 2);
        combo.setBoundText(QVariant());
        combo.refreshList(); // nothing chosen before or after
        QCOMPARE(spy.count(), 3);
    }

    void comboFollowsARowSourceDataControl()
    {
        auto origenes = open("SELECT * FROM ORIGENES ORDER BY Descripcion");
        DataCombo combo;
        combo.setRowSource(origenes.get(), "Descripcion", "OrigenId");
        combo.setBoundText(3);

        // A new row in the source appears on its next refresh, and the choice stays.
        env->exec("INSERT INTO ORIGENES (OrigenId, Descripcion) VALUES (4, 'Cartel')");
        {
            DataList gone; // a list that goes away before its source hears nothing more from it
            gone.setRowSource(origenes.get(), "Descripcion", "OrigenId");
        }
        origenes->Refresh();
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.Text(), QStringLiteral("Dato"));

        // A value loaded before the list is there is chosen once the list arrives.
        DataControl empty;
        DataCombo late;
        late.setRowSource(&empty, "Descripcion", "OrigenId");
        late.loadValue(4);
        QCOMPARE(late.currentIndex(), -1);
        empty.setRecordSource("SELECT * FROM ORIGENES");
        empty.Refresh();
        QCOMPARE(late.Text(), QStringLiteral("Cartel"));
        QVERIFY(!late.isChanged());
    }

    // A data combo takes no free text, which would not reach the row: typing picks the first match.
    void typingPicksTheFirstMatchingItem()
    {
        DataCombo combo;
        combo.setRowSource("SELECT * FROM ORIGENES ORDER BY Descripcion", "Descripcion", "OrigenId");
        QVERIFY(!combo.isEditable());
        combo.allowTyping();
        combo.show();
        QLineEdit *edit = combo.lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, "dI");
        QCOMPARE(combo.Text(), QStringLiteral("Diario"));
        QCOMPARE(combo.BoundText().toInt(), 2);
        // Deleting does not complete again; a text that matches nothing chooses nothing but stays.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("Di"));
        QVERIFY(combo.BoundText().isNull());
        QTest::keyClicks(edit, "x");
        QCOMPARE(edit->text(), QStringLiteral("Dix"));
        QVERIFY(combo.BoundText().isNull());
    }
};

QTEST_MAIN(TestBound)
#include "test_bound.moc"
