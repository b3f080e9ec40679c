/*
 * Opens each dwelling editor on listings inserted through ListingFixture and checks what it shows
 * for a plain and an archived listing: fields, department and zone, comfort and service lists,
 * loan row, visit date, photo and archive state. Other slots check the command bar at each access
 * level, the department and zone combos, the owner grid's type-ahead, and the archive panel's
 * buttons and rows per level. The photo panel's buttons are checked too. picture() writes real
 * JPEG files for the photo checks, and archiveButtons() compares the archive panel's four buttons
 * in one call.
 */
#include "listingfixture.h"

#include "platform/bound.h"
#include "platform/widgets/photobox.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>

// The four dwelling editors as they show the listings handed to them: fields, lists, loan row, archive
// state and photo; the commands each access level gets; the zone's department, the owner grid, the
// archive panel and the photo panel.
class TestDwellingWindow : public QObject, ListingFixture {
    Q_OBJECT

    QString picture(const QString &name)
    {
        // Writes a 40 by 30 solid dark green JPEG in the environment's home and returns its path,
        // so the photo box gets a file it can load.
        const QString path = env->home() + QLatin1Char('/') + name;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path, "JPG");
        return path;
    }
    // True only when each of the four buttons (send to archive, take out, save, cancel) has
    // exactly the enabled state asked for.
    bool archiveButtons(bool send, bool takeOut, bool save, bool cancel)
    {
        return button("cmdHistoricos")->isEnabled() == send && button("cmdSacarHistoricos")->isEnabled() == takeOut
               && button("cmdGuardarHistoricos")->isEnabled() == save
               && button("cmdCancelarHistoricos")->isEnabled() == cancel;
    }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    // For each type, one listing gets a photo, services text, a visit date, two comforts and one
    // service, plus a loan row on loan variants. A second listing in zone 9 is archived by Admin.
    // The editor opens on the first.
    void eachVariantShowsTheListingsHandedOver()
    {
        const QString photo = picture(QStringLiteral("casa.jpg"));
        for (int tipo = 1; tipo <= 4; ++tipo) {
            const ListingFamily *family = ListingFamilies::forType(tipo);
            const bool apartment = tipo > 2, bank = tipo == 2 || tipo == 4;
            const QString first = family->codePrefix + QStringLiteral("-1"), second = family->codePrefix + QStringLiteral("-2");
            const qlonglong shown = listing(tipo, first);
            env->exec(QStringLiteral("UPDATE %1 SET Foto=?, Servicios='Fibra', Vista_Fec='2024-03-05' WHERE InmuebleId=?")
                          .arg(family->table),
                      {photo, shown});
            links(tipo, shown, {QStringLiteral("C3"), QStringLiteral("C7"), QStringLiteral("S2")});
            if (bank)
                env->exec(QStringLiteral("INSERT INTO BHU (InmuebleId, NPropuesta, Cuota, Moneda) VALUES (?, 'P-1', 1500.5, '$')"),
                          {shown});
            const qlonglong archived = listing(tipo, second, 9);
            env->exec(QStringLiteral("INSERT INTO %1 (InmuebleId, CausArchId, Usuario) VALUES (?, 1, 'Admin')").arg(family->archiveTable),
                      {archived});

            QVERIFY(open(tipo));
            QCOMPARE(w->objectName(), family->editor);
            // Finding the window by the family's editor name returns this editor, so a single
            // instance is open.
            QCOMPARE(Windows::find(family->editor), w); // one instance
            QCOMPARE(listingData()->recordset().RecordCount(), 2);
            QCOMPARE(commandStates(), QStringLiteral("110110111"));
            QCOMPARE(box(0)->text(), first);
            QCOMPARE(box(4)->text(), QStringLiteral("Rivera"));
            QCOMPARE(combo("dtcDepartamentos")->currentText(), QStringLiteral("Norte"));
            QCOMPARE(combo("dtcZonas")->currentText(), QStringLiteral("Centro"));
            QCOMPARE(box(19)->text(), QStringLiteral("150000"));
            QCOMPARE(box(apartment || bank ? 23 : 7)->text(), QStringLiteral("Fibra"));
            QCOMPARE(QStringList({box(14)->text(), box(12)->text(), box(13)->text(), box(16)->text()}),
                     QStringList({"3", "2", "1", "Amplia"}));
            QVERIFY(check(apartment ? 11 : 6)->isChecked());
            // The stored visit date reaches the picker as a QDate.
            QCOMPARE(child<BoundDatePicker>(QStringLiteral("dtpFields_2"))->boundValue(), QVariant(QDate(2024, 3, 5)));
            QCOMPARE(data("rsComodidadesSeleccionadas")->recordset().RecordCount(), 2);
            QCOMPARE(data("rsServiciosSeleccionados")->recordset().RecordCount(), 1);
            QVERIFY(child<PhotoBox>(QStringLiteral("picFoto"))->hasPhoto());
            // The first listing is not archived, so only sending it to the archive is offered.
            QVERIFY(!child<QGroupBox>(QStringLiteral("fraHistoricos"))->isHidden() && archiveButtons(true, false, false, false));
            if (bank) {
                QCOMPARE(box(apartment ? 26 : 24)->text(), QStringLiteral("P-1"));
                // The stored 1500.5 is shown with a decimal comma.
                QCOMPARE(box(28)->text(), QStringLiteral("1500,5"));
                QCOMPARE(combo("dtcMonedaBhu")->currentText(), QStringLiteral("$"));
            }
            // Only type 3 says CLIENTE; the other three, type 4 included, say PROPIETARIO.
            QCOMPARE(child<DataGrid>(QStringLiteral("dtgPropietarios"))->caption(),
                     tipo == 3 ? QStringLiteral("PARA IR A UN CLIENTE DIGITE LAS PRIMERAS LETRAS DEL APELLIDO")
                               : QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));
            // Browsing: nothing can be typed or ticked.
            for (QWidget *field : std::initializer_list<QWidget *>{box(4), box(2), check(0), combo("dtcZonas"), box(14)})
                QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));

            // The archived listing in another department, without photo, comforts or loan row.
            pick(listingData(), "Codigo", second);
            QCOMPARE(combo("dtcDepartamentos")->currentText(), QStringLiteral("Sur"));
            QCOMPARE(combo("dtcZonas")->currentText(), QStringLiteral("Puerto"));
            QVERIFY(!child<PhotoBox>(QStringLiteral("picFoto"))->hasPhoto());
            // Archived: only taking out is offered, and the label shows who archived it.
            QVERIFY(archiveButtons(false, true, false, false));
            QCOMPARE(child<QLabel>(QStringLiteral("lblArchivadoPor"))->text(), QStringLiteral("Admin"));
            QCOMPARE(data("rsComodidadesSeleccionadas")->recordset().RecordCount(), 0);
            QVERIFY(!child<BoundDatePicker>(QStringLiteral("dtpFields_2"))->hasDate());
            // The loan box is empty: the first listing's loan values are not carried over.
            if (bank)
                QCOMPARE(box(28)->text(), QString());
            QVERIFY(env->dialogs().messages().isEmpty());
            closeEditor();
        }
    }

    // Level 1 cannot begin a listing, so its afterCancel is null and the entering step is skipped.
    // Every other level shows the same entering states and returns to its load states after
    // Cancelar.
    void commandStatesByLevel()
    {
        listing(1, QStringLiteral("C1"));
        // At load, in editing, and after "Cancelar"; level 1 cannot begin a listing.
        const struct {
            long level;
            // Both are nine-character strings compared whole with commandStates().
            const char *atLoad, *afterCancel;
        } levels[] = {{0, "110110111", "110110111"}, {1, "000110011", nullptr},       {2, "110110011", "110110011"},
                      {3, "110110111", "110110111"}, {4, "110110111", "110110111"}, {5, "110110111", "110110111"}};
        for (const auto &l : levels) {
            env->login(QStringLiteral("Admin"), 1, l.level);
            QVERIFY(open(1));
            QCOMPARE(commandStates(), QLatin1String(l.atLoad));
            if (l.afterCancel) {
                QVERIFY(press(0));
                QCOMPARE(commandStates(), QStringLiteral("001001001"));
                QVERIFY(press(6));
                QCOMPARE(commandStates(), QLatin1String(l.afterCancel));
            }
            closeEditor();
        }
        // No apartments at all: nothing to edit or delete at load; after "Cancelar" both are offered.
        for (long level : {2, 3}) {
            env->login(QStringLiteral("Admin"), 1, level);
            QVERIFY(open(3));
            QCOMPARE(commandStates(), QStringLiteral("100110011"));
            QVERIFY(press(0) && press(6));
            QCOMPARE(commandStates(), level == 2 ? QStringLiteral("110110011") : QStringLiteral("110110111"));
            QVERIFY(press(1)); // with no listing to edit
            QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una propiedad"));
            QCOMPARE(commandStates(), level == 2 ? QStringLiteral("110110011") : QStringLiteral("110110111"));
            closeEditor();
        }
    }

    // Listings in zones 3, 9 and the missing 77. A missing zone shows both combos blank, and
    // showing C2 again restores Sur/Puerto. While editing, picking Norte narrows the zones to 2,
    // and clearing the department offers all 3.
    void departmentFollowsTheZone()
    {
        listing(1, QStringLiteral("C1"), 3);
        listing(1, QStringLiteral("C2"), 9);
        listing(1, QStringLiteral("C3"), 77); // a zone that does not exist
        QVERIFY(open(1));
        const auto shows = [this](const char *codigo) {
            pick(listingData(), "Codigo", QString::fromLatin1(codigo));
            return combo("dtcDepartamentos")->currentText() + QLatin1Char('/') + combo("dtcZonas")->currentText();
        };
        QCOMPARE(shows("C2"), QStringLiteral("Sur/Puerto"));
        QCOMPARE(shows("C1"), QStringLiteral("Norte/Centro"));
        QCOMPARE(shows("C3"), QStringLiteral("/"));
        QCOMPARE(shows("C2"), QStringLiteral("Sur/Puerto"));
        QVERIFY(press(1));
        QVERIFY(choose("dtcDepartamentos", QStringLiteral("Norte")));
        QCOMPARE(combo("dtcZonas")->count(), 2);
        combo("dtcDepartamentos")->setCurrentIndex(-1); // no department: every zone
        QCOMPARE(combo("dtcZonas")->count(), 3);
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // The owner list is read only when first shown. Typing searches surnames ignoring case,
    // apostrophes included, and the caption echoes the search; Backspace starts over and restores
    // the caption. A click while browsing changes no owner; while editing, box 18 is read-only and
    // the click alone sets it.
    void ownerGridTypeAheadAndClick()
    {
        listing(1, QStringLiteral("C1"));
        QVERIFY(open(1));
        auto *grid = child<DataGrid>(QStringLiteral("dtgPropietarios"));
        DataControl *owners = data("adcPropietarios");
        QVERIFY(!owners->isOpen()); // read when first shown
        clickOwner(3); // browsing: the owner stays
        QCOMPARE(owners->recordset().RecordCount(), 3);
        QCOMPARE(box(18)->text(), QStringLiteral("1"));

        QTest::keyClick(grid, Qt::Key_Backspace); // the search starts at the current client
        QTest::keyClicks(grid, QStringLiteral("o'n"));
        QCOMPARE(owners->value(QStringLiteral("Apellido")).toString(), QStringLiteral("O'Neil"));
        QCOMPARE(grid->caption(), QStringLiteral("Búsqueda: o'n (BackSapce comienza de nuevo)"));
        QTest::keyClick(grid, Qt::Key_Backspace);
        QTest::keyClicks(grid, QStringLiteral("zz")); // past the last surname: no client is current
        // "zz" sorts after every surname, so the search leaves no current row.
        QVERIFY(!owners->recordset().hasCurrentRow());
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(owners->value(QStringLiteral("Apellido")).toString(), QStringLiteral("Abella"));
        QCOMPARE(grid->caption(), QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        QVERIFY(press(1));
        QVERIFY(box(18)->isReadOnly());
        clickOwner(3);
        QCOMPARE(box(18)->text(), QStringLiteral("3"));

        // A client added meanwhile in the client editor is offered on coming back.
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (4, 'Nuevo', 1)"));
        // Activating the editor re-reads the owners, so client 4 appears.
        w->activate();
        QCOMPARE(owners->recordset().RecordCount(), 4);
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // Sending enables the cause combo with save and cancel. Saving without a cause gives the
    // required message and stores nothing. With Vendida the row records cause 1, employee 1, user
    // Admin and today's date, shown as dd/MM/yyyy; taking out deletes it.
    void archivePanelAndItsLevels()
    {
        const qlonglong c1 = listing(1, QStringLiteral("C1"));
        listing(1, QStringLiteral("C2"));
        QVERIFY(open(1));
        const QString archive = QStringLiteral("CASASARCHIVO WHERE InmuebleId=?");
        button("cmdHistoricos")->click();
        QVERIFY(archiveButtons(false, false, true, true) && combo("dtcCausaArch")->isEnabled());
        button("cmdCancelarHistoricos")->click();
        QVERIFY(archiveButtons(true, false, false, false) && !combo("dtcCausaArch")->isEnabled());
        button("cmdHistoricos")->click();
        button("cmdGuardarHistoricos")->click(); // without a cause
        QCOMPARE(env->dialogs().messages(), QStringList{QStringLiteral("Los datos en rojo son requeridos.")});
        QCOMPARE(count(archive, {c1}), 0);
        QVERIFY(choose("dtcCausaArch", QStringLiteral("Vendida")));
        button("cmdGuardarHistoricos")->click();
        QCOMPARE(sql(QStringLiteral("SELECT CausArchId||'|'||EmpleadoId||'|'||Usuario||'|'||substr(Arch_Fec,1,10) FROM ") + archive, {c1}),
                 QStringLiteral("1|1|Admin|") + QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(archiveButtons(false, true, false, false));
        QCOMPARE(child<QLabel>(QStringLiteral("lblFechaArchivo"))->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        button("cmdSacarHistoricos")->click();
        QCOMPARE(count(archive, {c1}), 0);
        QVERIFY(archiveButtons(true, false, false, false));
        QCOMPARE(count(QStringLiteral("CASAS")), 2); // the listings themselves are never touched

        // A pending archive row goes when another listing is shown.
        button("cmdHistoricos")->click();
        // Moving to C2 while a send is pending discards it without storing a row.
        pick(listingData(), "Codigo", QStringLiteral("C2"));
        QVERIFY(archiveButtons(true, false, false, false) && !combo("dtcCausaArch")->isEnabled());
        QCOMPARE(count(QStringLiteral("CASASARCHIVO")), 0);
        closeEditor();

        // Level 1 takes a listing out only right after archiving it.
        env->exec(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {c1});
        // At level 1, C1, archived beforehand, offers no button; C2, archived in this session, can
        // be taken out only until another listing is shown.
        env->login(QStringLiteral("Admin"), 1, 1);
        QVERIFY(open(1));
        QVERIFY(archiveButtons(false, false, false, false));
        pick(listingData(), "Codigo", QStringLiteral("C2"));
        button("cmdHistoricos")->click();
        QVERIFY(choose("dtcCausaArch", QStringLiteral("Vendida")));
        button("cmdGuardarHistoricos")->click();
        QVERIFY(archiveButtons(false, true, false, false));
        pick(listingData(), "Codigo", QStringLiteral("C1"));
        pick(listingData(), "Codigo", QStringLiteral("C2"));
        QVERIFY(archiveButtons(false, false, false, false));
        closeEditor();

        // Level 0 sends no apartment to the archive.
        listing(3, QStringLiteral("A1"));
        // Level 0 gets no archive button on apartments.
        env->login(QStringLiteral("Admin"), 1, 0);
        QVERIFY(open(3));
        QVERIFY(archiveButtons(false, false, false, false));
    }

    // A stored path to a missing file shows no photo and no message. While editing, choosing an
    // image puts its path in box 2; a file that is no image still sets the path, but the earlier
    // photo stays. The browse dialog starts at the last file chosen, open hands the path to the
    // desktop, delete clears path and photo, and with no path open makes no dialog call.
    void photoPanel()
    {
        const QString missing = env->home() + QStringLiteral("/no-esta.jpg");
        const QString good = picture(QStringLiteral("frente.jpg"));
        const QString notAPicture = env->home() + QStringLiteral("/texto.jpg");
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no soy una imagen") > 0);
        text.close();
        const qlonglong id = listing(1, QStringLiteral("C1"));
        env->exec(QStringLiteral("UPDATE CASAS SET Foto=? WHERE InmuebleId=?"), {missing, id});
        QVERIFY(open(1));
        auto *photo = child<PhotoBox>(QStringLiteral("picFoto"));
        QVERIFY(!photo->hasPhoto() && env->dialogs().messages().isEmpty());
        QCOMPARE(button("cmdExaminar")->toolTip(), QStringLiteral("Seleccionar una imágen"));
        for (const char *b : {"cmdExaminar", "cmdAbrirFoto", "cmdEliminarFoto"})
            QVERIFY2(!button(b)->isEnabled(), b);

        QVERIFY(press(1));
        QVERIFY(button("cmdAbrirFoto")->isEnabled() && button("cmdEliminarFoto")->isEnabled());
        env->dialogs().answerOpenFile(good);
        button("cmdExaminar")->click();
        QCOMPARE(box(2)->text(), good);
        QVERIFY(photo->hasPhoto());
        env->dialogs().answerOpenFile(notAPicture);
        button("cmdExaminar")->click(); // the path is taken, the photo shown stays
        QCOMPARE(box(2)->text(), notAPicture);
        QVERIFY(photo->hasPhoto());
        const DialogCall browse = env->dialogs().calls.last();
        QCOMPARE(browse.text, QStringLiteral("Seleccione una imagen"));
        QCOMPARE(browse.path, good); // opens on the file chosen last
        button("cmdAbrirFoto")->click();
        QCOMPARE(env->dialogs().calls.last().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.last().text, notAPicture);
        button("cmdEliminarFoto")->click();
        QVERIFY(box(2)->text().isEmpty() && !photo->hasPhoto());
        const int calls = env->dialogs().calls.size();
        button("cmdAbrirFoto")->click(); // no path: nothing to open
        QCOMPARE(env->dialogs().calls.size(), calls);

        QVERIFY(press(6)); // the path waits for "Guardar": cancelled, it is as stored
        QCOMPARE(box(2)->text(), missing);
        QVERIFY(!button("cmdExaminar")->isEnabled() && !box(2)->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestDwellingWindow)
#include "test_dwellingwindow.moc"
