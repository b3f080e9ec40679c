#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/hourglass.h"
#include "platform/windows.h"

// Windows of this test, registered as the program's windows register themselves.
class frmPrueba : public QWidget {
    Q_OBJECT
public:
    frmPrueba() { ++created; }
    bool refuseClose = false;
    static int created;
protected:
    void closeEvent(QCloseEvent *e) override
    {
        if (refuseClose)
            e->ignore();
    }
};
int frmPrueba::created = 0;

class frmDialogoPrueba : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LoginSucceeded MEMBER LoginSucceeded)
public:
    frmDialogoPrueba() { QTimer::singleShot(0, this, [this] { LoginSucceeded = true; accept(); }); }
    bool LoginSucceeded = false;
};

class TestWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Windows::registerWindow<frmPrueba>();
        Windows::registerWindow<frmDialogoPrueba>();
    }
    void cleanup() { Windows::unloadAll(); }

    void oneInstancePerName()
    {
        QVERIFY(!Windows::find("frmPrueba"));
        const int before = frmPrueba::created;
        QWidget *w = Windows::instance("frmPrueba");
        QVERIFY(w);
        QVERIFY(!w->isVisible()); // instance() does not show
        QCOMPARE(w->objectName(), QStringLiteral("frmPrueba"));
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(Windows::show("frmPrueba"), w);
        QVERIFY(w->isVisible());
        QCOMPARE(frmPrueba::created, before + 1);
    }

    void unloadedOrClosedWindowsAreCreatedAgain()
    {
        QPointer<QWidget> first = Windows::show("frmPrueba");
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
        QCOMPARE(Windows::find("frmPrueba"), third);
    }

    void unloadRespectsARefusedClose()
    {
        auto *w = Windows::instanceAs<frmPrueba>();
        Windows::show("frmPrueba");
        w->refuseClose = true;
        Windows::unload("frmPrueba");
        QCOMPARE(Windows::find("frmPrueba"), w);
        w->refuseClose = false;
        Windows::unload("frmPrueba");
        QVERIFY(!Windows::find("frmPrueba"));
    }

    void unknownNamesAreAMistake()
    {
        // A name nobody registered is a mistake of the program, not a window to make up.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, Windows::show("frmNoRegistrada"));
        QVERIFY(!Windows::find("frmNoRegistrada"));
    }

    void modalDialogStaysReadableUntilUnloaded()
    {
        QCOMPARE(Windows::showModal("frmDialogoPrueba"), int(QDialog::Accepted));
        QWidget *d = Windows::find("frmDialogoPrueba");
        QVERIFY(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Windows::find("frmDialogoPrueba"));
        QCOMPARE(d->property("LoginSucceeded").toBool(), true);
        Windows::unload("frmDialogoPrueba");
        QVERIFY(!Windows::find("frmDialogoPrueba"));
    }

    void modalPlainWindowReturnsWhenClosed()
    {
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

    void hourglassRestoresThePointer()
    {
        {
            Hourglass outer;
            { Hourglass inner; }
            QVERIFY(Hourglass::isShowing()); // the inner one ending leaves the outer one's pointer
        }
        QVERIFY(!QGuiApplication::overrideCursor());

        // The error reporter resets the pointer; a later hourglass is not undone by an older one ending.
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
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
