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
    QTimer::singleShot(0, [act] {
        for (int i = 0; i < 200; ++i) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<Box *>(w); box && box->isVisible()) {
                    act(box);
                    return;
                }
            QTest::qWait(10);
        }
        QFAIL("no dialog appeared");
    });
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        out << b->text().remove(QLatin1Char('&'));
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
        QString title;
        QStringList texts;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            texts = buttonTexts(box);
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("¿Borrar?"), Msg::YesNo | Msg::Question), int(Msg::No));
        QCOMPARE(title, AppInfo::title());
        QVERIFY2(texts.contains(QStringLiteral("Sí")) && texts.contains(QStringLiteral("No")), qPrintable(texts.join(',')));

        QString shown;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            texts = buttonTexts(box);
            shown = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("Error número: -1\r<tabla> no existe"), Msg::OKCancel, QStringLiteral("Atención")),
                 int(Msg::Cancel));
        QCOMPARE(title, QStringLiteral("Atención"));
        QCOMPARE(shown, QStringLiteral("Error número: -1\n<tabla> no existe")); // shown as plain text
        QVERIFY2(texts.contains(QStringLiteral("Aceptar")) && texts.contains(QStringLiteral("Cancelar")),
                 qPrintable(texts.join(',')));

        // Closing a box without a button answers Cancel where there is one.
        whenShown<QMessageBox>([](QMessageBox *box) { box->reject(); });
        QCOMPARE(MsgBox(QStringLiteral("x"), Msg::YesNoCancel), int(Msg::Cancel));
    }

    void inputBoxReturnsTextOrCancel()
    {
        whenShown<QInputDialog>([](QInputDialog *d) {
            d->setTextValue(QStringLiteral("Pérez"));
            d->accept();
        });
        InputBoxResult r = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"), QStringLiteral("x"));
        QVERIFY(r.accepted);
        QCOMPARE(r.text, QStringLiteral("Pérez"));

        whenShown<QInputDialog>([](QInputDialog *d) { d->reject(); });
        r = InputBox(QStringLiteral("p"), QString(), QStringLiteral("default"));
        QVERIFY(!r.accepted);
        QVERIFY(r.text.isEmpty());
    }

    void scriptedDialogsAnswerFromTheirQueues()
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs *s = owned.get();
        auto previous = Dialogs::install(std::move(owned));
        QVERIFY(previous != nullptr);

        // Defaults: the first button of each style, Cancel for the other dialogs.
        QCOMPARE(MsgBox(QStringLiteral("a"), Msg::YesNo), int(Msg::Yes));
        QCOMPARE(MsgBox(QStringLiteral("b"), Msg::AbortRetryIgnore | Msg::Critical), int(Msg::Abort));
        QCOMPARE(MsgBox(QStringLiteral("d")), int(Msg::OK));
        QVERIFY(!InputBox(QStringLiteral("p")).accepted);
        QVERIFY(Dialogs::get().openFile(QStringLiteral("Foto"), QStringLiteral("x|*.jpg")).isEmpty());

        // Queued answers are consumed in order by their own kind of call.
        s->clear();
        s->answerMessage(Msg::No);
        s->answerInput(QStringLiteral("abc"));
        s->cancelInput();
        s->answerMessage(Msg::Cancel);
        s->answerOpenFile(QStringLiteral("/fotos/casa.jpg"));
        s->answerFolder(QStringLiteral("/respaldo"));
        QCOMPARE(MsgBox(QStringLiteral("uno"), Msg::YesNo, QStringLiteral("Atención")), int(Msg::No));
        const InputBoxResult first = InputBox(QStringLiteral("p"));
        QVERIFY(first.accepted);
        QCOMPARE(first.text, QStringLiteral("abc"));
        QVERIFY(!InputBox(QStringLiteral("p")).accepted);
        QCOMPARE(MsgBox(QStringLiteral("dos"), Msg::YesNoCancel), int(Msg::Cancel));
        QCOMPARE(MsgBox(QStringLiteral("tres"), Msg::YesNo), int(Msg::Yes)); // queue empty again
        QCOMPARE(Dialogs::get().openFile(QStringLiteral("t"), QString()), QStringLiteral("/fotos/casa.jpg"));
        QCOMPARE(Dialogs::get().browseFolder(QStringLiteral("t")), QStringLiteral("/respaldo"));

        QCOMPARE(s->messages(), QStringList({"uno", "dos", "tres"}));
        QCOMPARE(s->lastMessage(), QStringLiteral("tres"));
        QCOMPARE(s->calls.first().title, QStringLiteral("Atención"));
        QCOMPARE(s->calls.first().style, int(Msg::YesNo));
        QCOMPARE(s->calls.at(1).kind, DialogCall::Input);

        // Putting the previous service back.
        auto scripted = Dialogs::install(std::move(previous));
        QCOMPARE(scripted.get(), static_cast<DialogService *>(s));
    }
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
