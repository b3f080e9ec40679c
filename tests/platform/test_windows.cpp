#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/appinfo.h"
#include "platform/dialogs.h"
#include "platform/editorwindow.h"
#include "platform/session.h"
#include "platform/hourglass.h"
#include "platform/translations.h"
#include "platform/windows.h"

// Windows of this test, registered as the program's windows register themselves.
class frmPrueba : public QWidget {
    Q_OBJECT
public:
    bool refuseClose = false;
protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (refuseClose)
            e->ignore();
    }
};

class frmDialogoPrueba : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LoginSucceeded MEMBER LoginSucceeded)
public:
    frmDialogoPrueba() { QTimer::singleShot(0, this, [this] { LoginSucceeded = true; accept(); }); }
    bool LoginSucceeded = false;
};

// A window that an area below reaches only through its contract.
class ContratoPrueba {
public:
    virtual ~ContratoPrueba() = default;
    virtual QString saludo() const = 0;
};
class frmContratoPrueba : public QWidget, public ContratoPrueba {
    Q_OBJECT
public:
    QString saludo() const override { return QStringLiteral("hola"); }
};
class ContratoSinVentana {
public:
    virtual ~ContratoSinVentana() = default;
};

// Commands described as a window of rows describes them: "Nuevo" not while adding, "Editar" not while
// editing, "Guardar" and "Cancelar" only while a row is entered, "Borrar" only while browsing.
class frmComandosPrueba : public EditorWindow {
    Q_OBJECT
public:
    enum { Nuevo, Editar, Guardar, Cancelar, Borrar, Cerrar };
    frmComandosPrueba() : EditorWindow(QStringLiteral("frmComandosPrueba"), QString())
    {
        addCommands({{Nuevo, "Nuevo", {}, [this] { beginAdding(); }, Effect::Plain, kNotWhileAdding},
                     {Editar, "Editar", {}, [this] { beginEditing(); }, Effect::Plain, kNotWhileEditing},
                     {Guardar, "Guardar", {}, [this] { endEditing(); }, Effect::Plain, kOnlyWhileEditing},
                     {Cancelar, "Cancelar", {}, [this] { endEditing(); }, Effect::Plain, kOnlyWhileEditing},
                     {Borrar, "Borrar", {}, [] {}, Effect::Plain, kOnlyWhileBrowsing},
                     {Cerrar, "Cerrar", {}, [] {}}});
    }
    using EditorWindow::applyAccessRule;
};

namespace {
// Counts the events of a type a widget receives.
class EventCounter : public QObject {
public:
    EventCounter(QObject *watched, QEvent::Type type, int *count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        *m_count += event->type() == m_type;
        return false;
    }

private:
    QEvent::Type m_type;
    int *m_count;
};

// Runs `act` on the first modal box that shows up, from inside its event loop.
template <class Box, class Act> void whenShown(Act act)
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
}

// The window registry, the pointer and the dialog boxes every window goes through.
class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Windows::registerWindow<frmPrueba>();
        Windows::registerWindow<frmDialogoPrueba>();
        Windows::registerWindowFor<ContratoPrueba, frmContratoPrueba>();
        Translations::installSpanish();
        Dialogs::install(nullptr); // the real Qt boxes
    }
    void cleanup() { Windows::unloadAll(); }

    void oneInstancePerNameUntilUnloadedOrClosed()
    {
        QPointer<QWidget> first = Windows::instance("frmPrueba");
        QVERIFY(first && !first->isVisible()); // instance() does not show
        QCOMPARE(first->objectName(), QStringLiteral("frmPrueba"));
        QCOMPARE(Windows::show("frmPrueba"), first.data());
        QVERIFY(first->isVisible());
        Windows::unload("frmPrueba");
        QVERIFY(!Windows::find("frmPrueba"));
        QTRY_VERIFY(!first);

        // Closed by the user: gone at once for the registry, destroyed soon after.
        QPointer<QWidget> second = Windows::show("frmPrueba");
        QVERIFY(second->close());
        QVERIFY(!Windows::find("frmPrueba"));
        QWidget *third = Windows::show("frmPrueba");
        QVERIFY(third != second.data());
        QTRY_VERIFY(!second);

        // A window that refuses to close stays.
        auto *w = static_cast<frmPrueba *>(third);
        w->refuseClose = true;
        Windows::unload("frmPrueba");
        QCOMPARE(Windows::find("frmPrueba"), third);
        w->refuseClose = false;
    }

    void unknownNamesAreAMistake()
    {
        // A name nobody registered is a mistake of the program, not a window to make up.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Windows::show("frmNoRegistrada"));
        QVERIFY(!Windows::find("frmNoRegistrada"));
    }

    // A window of an area above is opened through the contract it implements, as one instance; a
    // contract no area registered is a mistake.
    void windowsReachedByContract()
    {
        ContratoPrueba *w = Windows::showFor<ContratoPrueba>();
        QVERIFY(w);
        QCOMPARE(w->saludo(), QStringLiteral("hola"));
        QCOMPARE(Windows::instanceFor<ContratoPrueba>(), w);
        QVERIFY(Windows::find(QStringLiteral("frmContratoPrueba"))->isVisible());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Windows::showFor<ContratoSinVentana>());
    }

    // Commands follow the state as described; while browsing each shows its own state, which the access
    // rule and the window set, and which a row entered meanwhile leaves as it was.
    void commandsFollowTheStateTheirOwnStateAndTheAccessRule()
    {
        using F = frmComandosPrueba;
        using R = EditorWindow::Rule;
        F w;
        const QStringList browsing{"Nuevo", "Editar", "Borrar", "Cerrar"};
        QCOMPARE(w.enabledCommands(), browsing);
        w.cmdMenu_Click(F::Nuevo);
        QCOMPARE(w.enabledCommands(), QStringList({"Editar", "Guardar", "Cancelar", "Cerrar"}));
        w.setCommandEnabled(F::Borrar, false); // its own state: not shown while a row is entered
        QVERIFY(!w.commandEnabled(F::Borrar));
        w.cmdMenu_Click(F::Guardar);
        QCOMPARE(w.enabledCommands(), QStringList({"Nuevo", "Editar", "Cerrar"}));
        w.cmdMenu_Click(F::Editar);
        QCOMPARE(w.enabledCommands(), QStringList({"Nuevo", "Guardar", "Cancelar", "Cerrar"}));
        w.cmdMenu_Click(F::Cancelar);

        Sesion::establecer(QStringLiteral("ana"), 2, 2);
        const auto rule = [](long level, int index) {
            if (level != 2)
                return R::Unchanged;
            return index == F::Borrar ? R::On : index == F::Editar ? R::OnIfRow : R::Unchanged;
        };
        w.applyAccessRule(rule, false);
        QCOMPARE(w.enabledCommands(), QStringList({"Nuevo", "Borrar", "Cerrar"}));
        w.cmdMenu_Click(F::Nuevo);
        w.cmdMenu_Click(F::Cancelar);
        QCOMPARE(w.enabledCommands(), QStringList({"Nuevo", "Borrar", "Cerrar"}));
        Sesion::reiniciar();
    }

    void modalWindowsReturnWhenClosed()
    {
        // A dialog stays readable until it is unloaded.
        QCOMPARE(Windows::showModal("frmDialogoPrueba"), int(QDialog::Accepted));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Windows::find("frmDialogoPrueba")->property("LoginSucceeded").toBool(), true);
        Windows::unload("frmDialogoPrueba");
        QVERIFY(!Windows::find("frmDialogoPrueba"));

        QWidget *w = Windows::instance("frmPrueba");
        QTimer::singleShot(0, w, [w] {
            QVERIFY(w->isModal());
            w->close();
        });
        Windows::showModal("frmPrueba");
        QVERIFY(!Windows::find("frmPrueba"));
    }

    void aFirstShowingFitsTheContentsCentredOnTheMainWindow()
    {
        QWidget main;
        main.setGeometry(50, 40, 600, 500);
        main.show();
        Windows::setMainWindow(&main);
        auto *w = Windows::instanceAs<frmPrueba>();
        auto *contents = new QWidget;
        contents->setMinimumSize(300, 200);
        (new QVBoxLayout(w))->addWidget(contents);
        w->resize(100, 100);
        Windows::show("frmPrueba");
        Windows::setMainWindow(nullptr);
        QVERIFY(w->width() >= 300 && w->height() >= 200);
        // Centred but for the window frame, which is not known before the first showing.
        QVERIFY((w->frameGeometry().center() - main.frameGeometry().center()).manhattanLength() <= 10);
    }

    // A window opened is painted once, not a second time as its controls settle: with a button in a tab, the
    // tab widget would repaint itself whole once the button had been polished.
    void aWindowOpenedIsPaintedOnce()
    {
        auto *w = Windows::instanceAs<frmPrueba>();
        auto *tabs = new QTabWidget;
        auto *page = new QWidget;
        (new QVBoxLayout(page))->addWidget(new QPushButton(QStringLiteral("Copiar")));
        tabs->addTab(page, QStringLiteral("Pestaña"));
        (new QVBoxLayout(w))->addWidget(tabs);
        int paints = 0;
        EventCounter counter(tabs, QEvent::Paint, &paints);
        Windows::show("frmPrueba");
        QTRY_VERIFY(paints > 0);
        QTest::qWait(100);
        QCOMPARE(paints, 1);
    }

    // The error reporter resets the pointer; a later hourglass is not undone by an older one ending.
    void hourglassRestoresThePointer()
    {
        auto *older = new Hourglass;
        Hourglass::restoreNormalPointer();
        QVERIFY(!Hourglass::isShowing());
        {
            Hourglass newer;
            delete older;
            QVERIFY(Hourglass::isShowing());
        }
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void filterConversion_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("photo filter with trailing semicolon")
            << "Imagenes (*.jpg)|*.jpg|Archivos gif (*.gif)|*.gif|Archivos bmp (*.bmp)|*.bmp;"
            << "Imagenes (*.jpg);;Archivos gif (*.gif);;Archivos bmp (*.bmp)";
        QTest::newRow("several patterns") << "Fotos|*.jpg;*.gif" << "Fotos (*.jpg *.gif)";
        QTest::newRow("description naming other patterns") << "Todo (*.*)|*.jpg" << "Todo (*.*) (*.jpg)";
        QTest::newRow("description without pattern") << "Todos" << "Todos (*)";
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
        const auto read = [&](QMessageBox *box) {
            title = box->windowTitle();
            shown = box->text();
            texts.clear();
            for (QAbstractButton *b : box->buttons())
                texts << b->text().remove(QLatin1Char('&'));
            texts.sort(); // the order is the style's, not ours
        };
        whenShown<QMessageBox>([&](QMessageBox *box) {
            read(box);
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(MsgBox(QStringLiteral("Error número: -1\r<tabla> no existe"), Msg::YesNoCancel | Msg::Question),
                 int(Msg::No));
        QCOMPARE(title, AppInfo::title());
        QCOMPARE(shown, QStringLiteral("Error número: -1\n<tabla> no existe")); // shown as plain text
        QCOMPARE(texts, (QStringList{"Cancelar", "No", "Sí"}));

        // Closing a box without a button answers Cancel where there is one.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            read(box);
            box->reject();
        });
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
        InputBoxResult r = InputBox(QStringLiteral("Ingrese el texto a buscar:"), QStringLiteral("Buscar"), QStringLiteral("x"));
        QVERIFY(r.accepted);
        QCOMPARE(r.text, QStringLiteral("Pérez"));

        bool showsItsTitle = false; // the window frame would cut a title wider than the box
        whenShown<QInputDialog>([&](QInputDialog *d) {
            showsItsTitle = d->width() > d->fontMetrics().horizontalAdvance(d->windowTitle()) + 60;
            d->reject();
        });
        r = InputBox(QStringLiteral("p"), QString(), QStringLiteral("default"));
        QVERIFY(!r.accepted && r.text.isEmpty());
        QVERIFY(showsItsTitle);
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
