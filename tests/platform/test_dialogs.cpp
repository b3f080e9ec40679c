/*
 * Tests the dialog layer in three parts: converting pipe-separated filter strings into Qt's filter
 * syntax, the real message and input boxes under Spanish translations, and swapping the installed
 * dialog service for a scripted one. A modal box blocks the call that opens it. So each test first
 * queues a handler with whenShown, then makes the call. The handler runs inside the box's own
 * event loop, reads what the box shows and answers it. initTestCase installs the translations and
 * the real Qt service before any test runs. The last test puts back the service it replaced.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/appinfo.h"
#include "platform/dialogs.h"
#include "platform/translations.h"
#include "support/testenv.h"

namespace {
// Runs `act` on the first modal box that shows up, from inside its event loop.
template <class Box, class Act>
void whenShown(Act act)
{
    // A zero-delay timer fires only when control re-enters an event loop, which is the modal loop
    // started by the call after whenShown. It polls up to 200 times at 10 ms, about two seconds,
    // because the box may not be visible yet.
    QTimer::singleShot(0, [act] {
        for (int i = 0; i < 200; ++i) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<Box *>(w); box && box->isVisible()) {
                    act(box);
                    return;
                }
            // qWait keeps processing events, so the box can become visible between polls.
            QTest::qWait(10);
        }
        // Reached only when no poll found a visible box of type Box.
        QFAIL("no dialog appeared");
    });
}

// Strips mnemonic ampersands, so "&Sí" compares as "Sí". Sorting makes the list independent of the
// style's button order.
QStringList buttonTexts(QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        out << b->text().remove(QLatin1Char('&'));
    out.sort(); // the order is the style's, not ours
    return out;
}
}

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Translations::installSpanish();
        // The real Qt service, until a test installs the scripted one.
        Dialogs::install(nullptr);
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("photo filter with trailing semicolon")
            << "Imagenes (*.jpg)|*.jpg|Archivos gif (*.gif)|*.gif|Archivos bmp (*.bmp)|*.bmp;"
            << "Imagenes (*.jpg);;Archivos gif (*.gif);;Archivos bmp (*.bmp)";
        QTest::newRow("several patterns") << "Fotos|*.jpg;*.gif" << "Fotos (*.jpg *.gif)";
        QTest::newRow("description naming other patterns")
            << "Todo (*.*)|*.jpg" << "Todo (*.*) (*.jpg)";
        QTest::newRow("description without pattern") << "Todos" << "Todos (*)";
        QTest::newRow("empty") << "" << "";
    }
    void filterConversion()
    {
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(Dialogs::toQtFilter(filter), expected);
    }

    void messageBoxSpeaksSpanishAndMapsAnswers()
    {
        QString title, shown;
        QStringList texts;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            texts = buttonTexts(box);
            shown = box->text();
            // Clicking No ends the box's loop, and MsgBox then returns Msg::No.
            box->button(QMessageBox::No)->click();
        });
        // The text holds a lone \r and a "<tabla>" that rich text would hide. The expected text
        // shows \r turned into \n and the angle brackets kept.
        QCOMPARE(MsgBox(QStringLiteral("Error número: -1\r<tabla> no existe"), Msg::YesNoCancel | Msg::Question),
                 int(Msg::No));
        QCOMPARE(title, AppInfo::title());
        QCOMPARE(shown, QStringLiteral("Error número: -1\n<tabla> no existe")); // shown as plain text
        // Spanish labels for Yes, No and Cancel show the translations are in effect. The list is
        // in sorted order.
        QCOMPARE(texts, (QStringList{"Cancelar", "No", "Sí"}));

        // Closing a box without a button answers Cancel where there is one.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            texts = buttonTexts(box);
            // reject closes the box without pressing any of its buttons.
            box->reject();
        });
        // The third argument replaces AppInfo::title() as the window title.
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::OKCancel, QStringLiteral("Atención")), int(Msg::Cancel));
        QCOMPARE(title, QStringLiteral("Atención"));
        QCOMPARE(texts, (QStringList{"Aceptar", "Cancelar"}));
    }

    void inputBoxReturnsTextOrCancel()
    {
        whenShown<QInputDialog>([](QInputDialog *d) {
            d->setTextValue(QStringLiteral("Pérez"));
            d->accept();
        });
        // Accepting after setting the text returns that text, not the default "x".
        InputBoxResult r = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"), QStringLiteral("x"));
        QVERIFY(r.accepted);
        QCOMPARE(r.text, QStringLiteral("Pérez"));

        bool showsItsTitle = false; // the window frame would cut a title wider than the box
        whenShown<QInputDialog>([&](QInputDialog *d) {
            // Passes only if the box is wider than its title's pixel width plus a 60-pixel margin.
            showsItsTitle = d->width() > d->fontMetrics().horizontalAdvance(d->windowTitle()) + 60;
            d->reject();
        });
        r = InputBox(QStringLiteral("p"), QString(), QStringLiteral("default"));
        // A rejected box gives accepted false and an empty text, even though a default was passed.
        QVERIFY(!r.accepted);
        QVERIFY(r.text.isEmpty());
        QVERIFY(showsItsTitle);
    }

    // Every box goes through the installed service, which is how tests answer them.
    void installedServiceAnswersAndIsReplaceable()
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *s = owned.get();
        // install takes ownership of the new service and hands back the one it replaces. A
        // non-null result shows the real service from initTestCase was installed.
        auto previous = Dialogs::install(std::move(owned));
        QVERIFY(previous != nullptr);
        // Answers are queued before the calls that consume them, one per box of that kind.
        s->answerMessage(Msg::No);
        s->answerInput(QStringLiteral("abc"));
        QCOMPARE(MsgBox(QStringLiteral("uno"), Msg::YesNo, QStringLiteral("Atención")), int(Msg::No));
        QCOMPARE(InputBox(QStringLiteral("p")).text, QStringLiteral("abc"));
        // An OKOnly box returns OK without taking a queued answer.
        QCOMPARE(MsgBox(QStringLiteral("dos"), Msg::OKOnly), int(Msg::OK)); // a notice needs no queued answer
        // Messages are recorded in call order, with their title and style in calls.
        QCOMPARE(s->messages(), QStringList({"uno", "dos"}));
        QCOMPARE(s->calls.first().title, QStringLiteral("Atención"));
        QCOMPARE(s->calls.first().style, int(Msg::YesNo));

        // Reinstalling the previous service returns the scripted one, the same object, so the real
        // dialogs are back in place.
        auto scripted = Dialogs::install(std::move(previous));
        QCOMPARE(scripted.get(), static_cast<DialogService *>(s));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
