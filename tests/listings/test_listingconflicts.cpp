#include "listingfixture.h"

#include "listings/dwellingeditor.h"
#include "listings/dwellingvariant.h"
#include "platform/connection.h"

#include <QDate>

// Saves that do not go through: one the database refuses writes nothing and keeps everything typed; two
// desks on one listing, each a house editor on a connection of its own, where a save writes what its user
// changed, checked against what that desk read, the rooms and comforts of the "Comodidades" tab included,
// and a retry after a failed save is checked against what was read, not against what the failed save wrote.
class TestListingConflicts : public QObject, ListingFixture {
    Q_OBJECT

    const QString changedByOther = QStringLiteral(
        "Otro usuario modificó este registro mientras usted lo tenía en pantalla. Para no perder esos cambios, los "
        "suyos no se guardaron: siguen en pantalla. Pulse «Cancelar» para ver los datos actuales y repita "
        "sus cambios.");
    const QString noOwners = QStringLiteral("CREATE TRIGGER sin_duenio BEFORE INSERT ON PROPIETARIOS BEGIN SELECT "
                                            "RAISE(ABORT, 'no se aceptan propietarios'); END");
    std::unique_ptr<Connection> line;
    ListingEditor *other = nullptr;

    // The house editor at the other desk, on the houses.
    void openOtherDesk()
    {
        line = std::make_unique<Connection>();
        line->open(QStringLiteral("DSN=VARNOQUE;usr=admin;pwd=mirabel;"));
        other = new DwellingEditor(*DwellingVariant::forType(1));
        other->mainData()->setConnection(line.get());
        QVERIFY(other->retarget(1, QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1")));
        other->show();
    }
    QLineEdit *otherBox(int index) const { return ::child<QLineEdit>(other, QStringLiteral("txtFields_%1").arg(index)); }
    bool otherPress(int index) const
    {
        auto *button = ::child<QPushButton>(other, QStringLiteral("cmdMenu_%1").arg(index));
        if (!button->isEnabled())
            return false;
        button->click();
        return true;
    }
    QString house() const
    {
        return env->scalar(QStringLiteral("SELECT Dormitorios||'|'||Banios||'|'||Cochera||'|'||Comodidades||'|'||"
                                          "ifnull(Comentario,'-')||'|'||ifnull(Padron,'-')||'|'||Precio FROM CASAS"))
            .toString();
    }
    void twoDesks()
    {
        listing(1, QStringLiteral("C1")); // 3 bedrooms, 2 bathrooms, a car port, comforts "Amplia"
        // Saved earlier today: the save's date of update is no change.
        env->exec(QStringLiteral("UPDATE CASAS SET Fec_Update=?"), {QDate::currentDate()});
        QVERIFY(open(1));
        openOtherDesk();
    }

private slots:
    void init() { start(); }
    void cleanup()
    {
        delete other;
        other = nullptr;
        line.reset();
        stop();
    }

    void refusedSaveKeepsEverythingTyped()
    {
        env->exec(noOwners);
        QVERIFY(open(2));
        QVERIFY(press(0));
        fillRequired(2);
        box(24)->setText(QStringLiteral("P-9"));
        box(14)->setText(QStringLiteral("3"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("no se aceptan propietarios")));
        QCOMPARE(env->count(QStringLiteral("CASAS")) + env->count(QStringLiteral("BHU")) + env->count(QStringLiteral("INMUEBLES")), 0);
        QVERIFY(cmd(2)->isEnabled() && box(4)->isEnabled());
        QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(18)->text(), box(24)->text(), box(14)->text(), zoneShown()}),
                 QStringList({"CB1", "D'Amico", "2", "P-9", "3", "Norte/Cerro"}));

        env->exec(QStringLiteral("DROP TRIGGER sin_duenio"));
        QVERIFY(press(2)); // the id given back is drawn again
        QCOMPARE(sql(QStringLiteral("SELECT C.InmuebleId||C.Codigo||'|'||C.Dormitorios||'|'||B.NPropuesta||'|'||P.ClienteId"
                                    " FROM CASAS C JOIN BHU B ON B.InmuebleId=C.InmuebleId JOIN PROPIETARIOS P"
                                    " ON P.InmuebleId=C.InmuebleId")),
                 QStringLiteral("1CB1|3|P-9|2"));
    }

    void eachDeskKeepsTheOthersRoomsAndComforts()
    {
        twoDesks();
        QVERIFY(press(1) && otherPress(1));
        otherBox(14)->setText(QStringLiteral("9"));
        QVERIFY(otherPress(2));
        box(22)->setText(QStringLiteral("Con vista"));
        QVERIFY(press(2));
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(house(), QStringLiteral("9|2|1|Amplia|Con vista|-|150000.0"));

        // Both change the bedrooms: the second save is refused and keeps its input, the first one's stays.
        QVERIFY(press(1) && otherPress(1));
        otherBox(14)->setText(QStringLiteral("7"));
        otherBox(16)->setText(QStringLiteral("Reformada"));
        QVERIFY(otherPress(2));
        box(14)->setText(QStringLiteral("4"));
        box(16)->setText(QStringLiteral("Con estufa"));
        QVERIFY(press(2));
        QCOMPARE(env->dialogs().messages(), QStringList{changedByOther});
        QCOMPARE(house(), QStringLiteral("7|2|1|Reformada|Con vista|-|150000.0"));
        QVERIFY(cmd(2)->isEnabled());
        QCOMPARE(box(14)->text() + box(16)->text(), QStringLiteral("4Con estufa"));
    }

    void retryAfterAFailedSaveKeepsWhatOthersSaved()
    {
        twoDesks();
        QVERIFY(press(1) && otherPress(1));
        otherBox(1)->setText(QStringLiteral("P-77"));
        otherBox(22)->setText(QStringLiteral("de B"));
        QVERIFY(otherPress(2));

        // This desk changes the price and the owner; the owner link is refused after the listing row.
        env->exec(noOwners);
        box(19)->setText(QStringLiteral("200000"));
        clickOwner(2);
        QVERIFY(press(2));
        QVERIFY(env->dialogs().lastMessage().contains(QStringLiteral("no se aceptan propietarios")));
        QCOMPARE(house(), QStringLiteral("3|2|1|Amplia|de B|P-77|150000.0"));
        QCOMPARE(box(19)->text(), QStringLiteral("200000"));

        env->exec(QStringLiteral("DROP TRIGGER sin_duenio"));
        env->dialogs().clear();
        QVERIFY(press(2));
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(house(), QStringLiteral("3|2|1|Amplia|de B|P-77|200000.0"));
        QCOMPARE(env->count(QStringLiteral("PROPIETARIOS WHERE ClienteId=2")), 1);
    }
};

VARNOQUE_TEST_MAIN(TestListingConflicts)
#include "test_listingconflicts.moc"
