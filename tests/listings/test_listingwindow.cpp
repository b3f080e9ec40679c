#include "listingfixture.h"

#include "listings/frmseltipoinm.h"
#include "platform/contracts/listingtypechooser.h"
#include "platform/widgets/photobox.h"
#include "reports/reportpreview.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLayout>

// The listing-type chooser; the listing editors as they show the listings handed to them, the commands each
// access level gets, the zone's department, the owner grid, the archive panel and the photo panel.
class TestListingWindow : public QObject, ListingFixture {
    Q_OBJECT

    QString picture(const QString &name)
    {
        const QString path = env->home() + QLatin1Char('/') + name;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(path, "JPG");
        return path;
    }
    PhotoBox *photo() const { return child<PhotoBox>(QStringLiteral("picFoto")); }
    BoundDatePicker *visitDate() const { return child<BoundDatePicker>(QStringLiteral("dtpFields_2")); }
    QString comment(int tipo) const
    {
        const int index = boxesOf(tipo).comment;
        return tipo <= 4 ? box(index)->text() : memo(index)->toPlainText();
    }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    // The chooser opens the editor of the chosen type, or of the built-in type a type of the agency's own is
    // like, and closes after every choice.
    void chooserOpensTheEditorOfTheType()
    {
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES "
                                 "(7, 'Chacra', 6), (8, 'Barco', 9), (9, 'Casa de campo', 1)"));
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T1', 6), ('T2', 7)"));
        env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId) VALUES ('C1', 1), ('C2', 9), ('C3', 9)"));
        const auto chooseType = [](const char *mode, int type) {
            ListingTypeChooser::open(QLatin1String(mode));
            auto *chooser = Windows::findAs<frmSelTipoInm>();
            QVERIFY(chooser && chooser->isVisible());
            // No empty room below the buttons.
            const auto *aceptar = chooser->findChild<QPushButton *>(QStringLiteral("cmdAceptar"));
            QVERIFY(chooser->height() - aceptar->mapTo(chooser, QPoint(0, aceptar->height())).y()
                    <= chooser->layout()->contentsMargins().bottom() + 2);
            if (type) // none chosen: it stays for a choice
                chooser->findChild<DataCombo *>(QStringLiteral("dtcTipoInm"))->setBoundText(type);
            chooser->cmdAceptar_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(!Windows::find(QStringLiteral("frmSelTipoInm")), type != 0);
        };
        // The house editor already open is handed the agency's type.
        for (const auto &[type, table, rowsOfType] : {std::tuple{1, "CASAS", 1}, {7, "TERRENOS", 1}, {9, "CASAS", 2}}) {
            chooseType("Mantenimiento", type);
            auto *editor = Windows::findAs<ListingEditor>(type == 7 ? QStringLiteral("frmMantTerrenos") : QStringLiteral("frmMantCasas"));
            QVERIFY(editor && editor->isVisible());
            QCOMPARE(editor->tipoinm(), long(type));
            QCOMPARE(editor->mainData()->RecordSource(), QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(table).arg(type));
            QCOMPARE(editor->mainData()->recordset().RecordCount(), rowsOfType);
        }
        Windows::unloadAll();
        chooseType("Mantenimiento", 8); // like no built-in type
        chooseType("mantenimiento", 1); // the mode is compared exactly
        chooseType("Reporte", 3);       // only houses have a printed list here
        for (const char *name : {"frmMantCasas", "frmMantAptos", "frmMantTerrenos"})
            QVERIFY(!Windows::find(QLatin1String(name)));
        chooseType("Reporte", 2);
        QVERIFY(Windows::find(QStringLiteral("dtrDepartamentosZonasCasasBHU")));
        chooseType("Mantenimiento", 0);
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // Each editor on its listings: the values, lists, loan row, visit, archive state and photo, nothing open
    // to typing; an archived listing in another department; "Imprimir" and "Actualizar" on them.
    void eachEditorShowsItsListings()
    {
        const QString picturePath = picture(QStringLiteral("casa.jpg"));
        const char *reports[] = {"dtrDepartamentosZonasCasas", "dtrDepartamentosZonasCasasBHU", "dtrDepartamentosZonasAptos",
                                 "dtrDepartamentosZonasAptosBHU", "dtrComodidades", "dtrComodidades"};
        for (int tipo = 1; tipo <= 6; ++tipo) {
            const ListingFamily &f = family(tipo);
            const bool apartment = tipo == 3 || tipo == 4;
            const QString first = f.codePrefix + QStringLiteral("-1"), second = f.codePrefix + QStringLiteral("-2");
            const qlonglong shown = listing(tipo, first);
            env->exec(QStringLiteral("UPDATE %1 SET Foto=?, Comentario='Con ''depósito''', Vista_Fec='2024-03-05', Esquina=1"
                                     " WHERE InmuebleId=?").arg(f.table),
                      {picturePath, shown});
            if (f.dwelling()) {
                env->exec(QStringLiteral("UPDATE %1 SET Servicios='Fibra' WHERE InmuebleId=?").arg(f.table), {shown});
                links(tipo, shown, {QStringLiteral("C3"), QStringLiteral("C7"), QStringLiteral("S2")});
            } else { // a type of the agency's own, listed by "Actualizar" only
                env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId) VALUES ('X', 7)").arg(f.table));
            }
            if (tipo == 5)
                env->exec(QStringLiteral("UPDATE LOCALES SET Galeria='Sí', Comodidades='Vidriera', Servicios='Agua'"
                                         " WHERE InmuebleId=?"), {shown});
            if (f.bank())
                env->exec(QStringLiteral("INSERT INTO BHU (InmuebleId, NPropuesta, Cuota, Moneda) VALUES (?, 'P-1', 1500.5, '$')"),
                          {shown});
            const qlonglong archived = listing(tipo, second, 9);
            env->exec(QStringLiteral("INSERT INTO %1 (InmuebleId, CausArchId, Usuario) VALUES (?, 1, 'Admin')").arg(f.archiveTable),
                      {archived});

            QVERIFY(open(tipo));
            QCOMPARE(w->objectName(), f.editor);
            QCOMPARE(Windows::find(f.editor), w); // one instance
            QCOMPARE(rows(), 2);
            QCOMPARE(commandStates(), QStringLiteral("110110111"));
            QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(boxesOf(tipo).price)->text(),
                                  box(boxesOf(tipo).asks)->text(), comment(tipo), zoneShown()}),
                     QStringList({first, "Rivera", "150000", "Vender", "Con 'depósito'", "Norte/Centro"}));
            QVERIFY(check(f.dwelling() ? 5 : 1)->isChecked()); // Esquina
            QCOMPARE(visitDate()->boundValue(), QVariant(QDate(2024, 3, 5)));
            QVERIFY(photo()->hasPhoto());
            QVERIFY(!child<QGroupBox>(QStringLiteral("fraHistoricos"))->isHidden());
            QCOMPARE(archiveStates(), QStringLiteral("1000"));
            for (QWidget *field : std::initializer_list<QWidget *>{box(4), box(2), check(0), combo("dtcZonas"),
                                                                    box(boxesOf(tipo).price), button("cmdExaminar")})
                QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
            if (f.dwelling()) {
                QCOMPARE(QStringList({box(14)->text(), box(12)->text(), box(13)->text(), box(16)->text(),
                                      box(apartment || f.bank() ? 23 : 7)->text()}),
                         QStringList({"3", "2", "1", "Amplia", "Fibra"}));
                QVERIFY(check(apartment ? 11 : 6)->isChecked());
                QCOMPARE(data("rsComodidadesSeleccionadas")->recordset().RecordCount(), 2);
                QCOMPARE(data("rsServiciosSeleccionados")->recordset().RecordCount(), 1);
            }
            if (tipo == 5)
                QCOMPARE(box(15)->text() + memo(7)->toPlainText() + memo(8)->toPlainText(), QStringLiteral("SíVidrieraAgua"));
            if (f.bank()) {
                QCOMPARE(box(apartment ? 26 : 24)->text(), QStringLiteral("P-1"));
                QCOMPARE(box(28)->text(), QStringLiteral("1500,5"));
                QCOMPARE(combo("dtcMonedaBhu")->currentText(), QStringLiteral("$"));
            }

            pickListing(second);
            QCOMPARE(zoneShown(), QStringLiteral("Sur/Puerto"));
            QVERIFY(!photo()->hasPhoto() && !visitDate()->hasDate() && comment(tipo).isEmpty());
            QCOMPARE(archiveStates(), QStringLiteral("0100"));
            QCOMPARE(child<QLabel>(QStringLiteral("lblArchivadoPor"))->text(), QStringLiteral("Admin"));
            if (f.dwelling())
                QCOMPARE(data("rsComodidadesSeleccionadas")->recordset().RecordCount(), 0);
            if (f.bank())
                QCOMPARE(box(28)->text(), QString());

            // "Imprimir" shows the list of its kind and keeps the listing shown.
            QVERIFY(press(3));
            auto *preview = qobject_cast<ReportPreview *>(Windows::find(QLatin1String(reports[tipo - 1])));
            QVERIFY(preview && preview->isVisible());
            QTRY_VERIFY(preview->document().isComplete());
            QCOMPARE(box(0)->text(), second);
            Windows::unload(QLatin1String(reports[tipo - 1]));
            // "Actualizar": the types of the table that this editor keeps.
            QVERIFY(press(5));
            QCOMPARE(rows(), f.dwelling() ? 2 : 3);
            QVERIFY(env->dialogs().messages().isEmpty());
            closeEditor();
        }
    }

    // At load, while entering, and back from "Cancelar" and from "Guardar". Level 1 cannot begin a listing;
    // level 2 deletes land and shops until its first save or cancel, never dwellings.
    void commandStatesByLevel()
    {
        listing(1, QStringLiteral("C1"));
        listing(6, QStringLiteral("T2"));
        const struct {
            int tipo;
            long level;
            const char *atLoad, *afterwards;
        } cases[] = {{1, 0, "110110111", "110110111"}, {1, 1, "000110011", nullptr},       {1, 2, "110110011", "110110011"},
                     {1, 3, "110110111", "110110111"}, {1, 4, "110110111", "110110111"}, {1, 5, "110110111", "110110111"},
                     {6, 1, "000110011", nullptr},       {6, 2, "110110111", "110110011"}, {6, 4, "110110111", "110110111"},
                     {6, 5, "110110111", "110110111"}};
        for (const auto &c : cases) {
            login(c.level);
            QVERIFY(open(c.tipo));
            const QString at = QStringLiteral("type %1 level %2").arg(c.tipo).arg(c.level);
            QVERIFY2(commandStates() == QLatin1String(c.atLoad), qPrintable(at));
            if (c.afterwards) {
                QVERIFY(press(0) && child<QGroupBox>(QStringLiteral("fraHistoricos"))->isHidden());
                QVERIFY2(commandStates() == QLatin1String("001001001"), qPrintable(at));
                QVERIFY(press(6));
                QVERIFY2(commandStates() == QLatin1String(c.afterwards), qPrintable(at));
                QVERIFY(press(1) && press(2));
                QVERIFY2(commandStates() == QLatin1String(c.afterwards), qPrintable(at));
            }
            closeEditor();
        }
        // No listings at all: nothing to edit or delete at load; after "Cancelar" both are offered.
        for (const auto &[tipo, level] : {std::pair{3, 2L}, {3, 3L}, {5, 2L}}) {
            login(level);
            QVERIFY(open(tipo));
            QCOMPARE(commandStates(), QStringLiteral("100110011"));
            QVERIFY(press(0) && press(6));
            const QString offered = level == 2 ? QStringLiteral("110110011") : QStringLiteral("110110111");
            QCOMPARE(commandStates(), offered);
            QVERIFY(press(1)); // with no listing to edit
            QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Seleccione primero una propiedad"));
            QCOMPARE(commandStates(), offered);
            closeEditor();
        }
        QCOMPARE(env->dialogs().messages().size(), 3);
    }

    // A zone that does not exist shows no department, and the next listing shows its own again.
    void unknownZoneShowsNoDepartment()
    {
        listing(1, QStringLiteral("C1"), 9);
        listing(1, QStringLiteral("C2"), 77);
        QVERIFY(open(1));
        pickListing(QStringLiteral("C2"));
        QCOMPARE(zoneShown(), QStringLiteral("/"));
        pickListing(QStringLiteral("C1"));
        QCOMPARE(zoneShown(), QStringLiteral("Sur/Puerto"));
        QVERIFY(env->dialogs().messages().isEmpty());
    }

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

        QTest::keyClick(grid, Qt::Key_Backspace); // the type-ahead on the surnames, from the first
        QTest::keyClicks(grid, QStringLiteral("o'n"));
        QCOMPARE(owners->value(QStringLiteral("Apellido")).toString(), QStringLiteral("O'Neil"));
        QTest::keyClick(grid, Qt::Key_Backspace);
        QCOMPARE(owners->value(QStringLiteral("Apellido")).toString(), QStringLiteral("Abella"));
        QCOMPARE(grid->caption(), QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"));

        QVERIFY(press(1));
        QVERIFY(box(18)->isReadOnly());
        clickOwner(3);
        QCOMPARE(box(18)->text(), QStringLiteral("3"));

        // A client added meanwhile in the client editor is offered on coming back.
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (4, 'Nuevo', 1)"));
        w->activate();
        QCOMPARE(owners->recordset().RecordCount(), 4);
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // The owner grid is in Spanish order and found so; a client of no existing employee is left out; coming
    // back to the window reads it again only when something was written meanwhile.
    void ownerGridInSpanishOrder()
    {
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (4, 'Núñez Viera', 1),"
                                 " (5, 'Álvarez', 1), (6, 'Núñez Álvarez', 1), (7, 'alvez', 1), (8, 'Sin empleado', NULL)"));
        listing(1, QStringLiteral("C1"));
        QVERIFY(open(1));
        auto *grid = child<DataGrid>(QStringLiteral("dtgPropietarios"));
        DataControl *owners = data("adcPropietarios");
        tabs()->setCurrentIndex(4);
        QCOMPARE(columnValues(owners, QStringLiteral("Apellido")),
                 QStringList({"Abella", "Álvarez", "alvez", "Núñez Álvarez", "Núñez Viera", "O'Neil", "Zubiría"}));
        QCOMPARE(columnValues(owners, QStringLiteral("Usuario")).first(), QStringLiteral("Admin"));
        const auto typed = [&](const QString &text) {
            QTest::keyClick(grid, Qt::Key_Backspace);
            QTest::keyClicks(grid, text);
            return owners->value(QStringLiteral("Apellido")).toString();
        };
        QCOMPARE(typed(QStringLiteral("alv")), QStringLiteral("Álvarez"));
        QCOMPARE(typed(QStringLiteral("ALVE")), QStringLiteral("alvez"));
        QCOMPARE(typed(QStringLiteral("nunez v")), QStringLiteral("Núñez Álvarez")); // "ñ" comes after "n"
        QCOMPARE(typed(QStringLiteral("NÚÑEZ V")), QStringLiteral("Núñez Viera"));

        // Nothing written: the list and the row shown stay as they are.
        w->activate();
        QCOMPARE(owners->value(QStringLiteral("Apellido")).toString(), QStringLiteral("Núñez Viera"));
        // A client added meanwhile is listed on coming back; one whose employee is gone is not.
        env->exec(QStringLiteral("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (9, 'Ábalos', 1),"
                                 " (10, 'Ajeno', 99)"));
        w->activate();
        QCOMPARE(columnValues(owners, QStringLiteral("Apellido")).mid(0, 3), QStringList({"Ábalos", "Abella", "Álvarez"}));
        QCOMPARE(owners->recordset().RecordCount(), 8);
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    // The combos and lists of a dwelling are in Spanish order, and letters typed over a combo find its items
    // so.
    void lookupsInSpanishOrder()
    {
        env->exec(QStringLiteral("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (3, 'Rocha'), (4, 'Río Negro'),"
                                 " (5, 'artigas'), (6, 'Área Metropolitana')"));
        env->exec(QStringLiteral("INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (6, 'Ómnibus en la puerta'), (7, 'Teléfono')"));
        const qlonglong c1 = listing(1, QStringLiteral("C1"));
        links(1, c1, {QStringLiteral("S7"), QStringLiteral("S6"), QStringLiteral("S2")});
        QVERIFY(open(1));
        QComboBox *departments = combo("dtcDepartamentos");
        QStringList offered;
        for (int i = 0; i < departments->count(); ++i)
            offered << departments->itemText(i);
        QCOMPARE(offered, QStringList({"Área Metropolitana", "artigas", "Norte", "Río Negro", "Rocha", "Sur"}));
        QCOMPARE(columnValues(data("adcServicios"), QStringLiteral("Descripcion")),
                 QStringList({"Agua", "Cable", "Gas", "Ómnibus en la puerta", "Teléfono"}));
        QCOMPARE(columnValues(child<DataGrid>(QStringLiteral("dtgServiciosSeleccionados"))->dataSource(),
                              QStringLiteral("Descripcion")),
                 QStringList({"Cable", "Ómnibus en la puerta", "Teléfono"}));

        cmd(1)->click(); // "Editar" opens the combos to the user
        departments->setFocus();
        const auto typed = [&](const QString &keys) {
            QTest::qWait(QApplication::keyboardInputInterval() + 50); // a new text
            QTest::keyClicks(departments, keys);
            return departments->currentText();
        };
        QCOMPARE(typed(QStringLiteral("are")), QStringLiteral("Área Metropolitana"));
        QCOMPARE(typed(QStringLiteral("rio")), QStringLiteral("Río Negro"));
        QCOMPARE(typed(QStringLiteral("a")), QStringLiteral("Área Metropolitana")); // the next one, round
    }

    void archivePanelAndItsLevels()
    {
        const qlonglong c1 = listing(1, QStringLiteral("C1"));
        listing(1, QStringLiteral("C2"));
        QVERIFY(open(1));
        const QString archive = QStringLiteral("CASASARCHIVO WHERE InmuebleId=?");
        button("cmdHistoricos")->click();
        QVERIFY(archiveStates() == QLatin1String("0011") && combo("dtcCausaArch")->isEnabled());
        button("cmdCancelarHistoricos")->click();
        QVERIFY(archiveStates() == QLatin1String("1000") && !combo("dtcCausaArch")->isEnabled());
        button("cmdHistoricos")->click();
        button("cmdGuardarHistoricos")->click(); // without a cause
        QCOMPARE(env->dialogs().messages(), QStringList{QStringLiteral("Los datos en rojo son requeridos.")});
        QCOMPARE(env->count(archive, {c1}), 0);
        QVERIFY(choose("dtcCausaArch", QStringLiteral("Vendida")));
        button("cmdGuardarHistoricos")->click();
        QCOMPARE(sql(QStringLiteral("SELECT CausArchId||'|'||EmpleadoId||'|'||Usuario||'|'||substr(Arch_Fec,1,10) FROM ") + archive, {c1}),
                 QStringLiteral("1|1|Admin|") + QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(archiveStates(), QStringLiteral("0100"));
        QCOMPARE(child<QLabel>(QStringLiteral("lblFechaArchivo"))->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        button("cmdSacarHistoricos")->click();
        QCOMPARE(env->count(archive, {c1}), 0);
        QCOMPARE(archiveStates(), QStringLiteral("1000"));
        QCOMPARE(env->count(QStringLiteral("CASAS")), 2); // the listings themselves are never touched

        // A pending archive row goes when another listing is shown.
        button("cmdHistoricos")->click();
        pickListing(QStringLiteral("C2"));
        QVERIFY(archiveStates() == QLatin1String("1000") && !combo("dtcCausaArch")->isEnabled());
        QCOMPARE(env->count(QStringLiteral("CASASARCHIVO")), 0);
        closeEditor();

        // Level 1 takes a house out only right after archiving it.
        env->exec(QStringLiteral("INSERT INTO CASASARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {c1});
        login(1);
        QVERIFY(open(1));
        QCOMPARE(archiveStates(), QStringLiteral("0000"));
        pickListing(QStringLiteral("C2"));
        button("cmdHistoricos")->click();
        QVERIFY(choose("dtcCausaArch", QStringLiteral("Vendida")));
        button("cmdGuardarHistoricos")->click();
        QCOMPARE(archiveStates(), QStringLiteral("0100"));
        pickListing(QStringLiteral("C1"));
        pickListing(QStringLiteral("C2"));
        QCOMPARE(archiveStates(), QStringLiteral("0000"));
        closeEditor();

        // Level 1 takes a shop out at any time; level 0 sends no apartment to the archive.
        const qlonglong shop = listing(5, QStringLiteral("L3"));
        env->exec(QStringLiteral("INSERT INTO LOCALESARCHIVO (InmuebleId, CausArchId) VALUES (?, 1)"), {shop});
        QVERIFY(open(5));
        QCOMPARE(archiveStates(), QStringLiteral("0100"));
        closeEditor();
        listing(3, QStringLiteral("A4"));
        login(0);
        QVERIFY(open(3));
        QCOMPARE(archiveStates(), QStringLiteral("0000"));
    }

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
        QVERIFY(!photo()->hasPhoto() && env->dialogs().messages().isEmpty());
        QVERIFY(!button("cmdAbrirFoto")->isEnabled() && !button("cmdEliminarFoto")->isEnabled());

        QVERIFY(press(1));
        QVERIFY(button("cmdAbrirFoto")->isEnabled() && button("cmdEliminarFoto")->isEnabled());
        env->dialogs().answerOpenFile(good);
        button("cmdExaminar")->click();
        QVERIFY(box(2)->text() == good && photo()->hasPhoto());
        env->dialogs().answerOpenFile(notAPicture);
        button("cmdExaminar")->click(); // the path is taken, the photo shown stays
        QVERIFY(box(2)->text() == notAPicture && photo()->hasPhoto());
        const DialogCall browse = env->dialogs().calls.last();
        QCOMPARE(browse.text, QStringLiteral("Seleccione una imagen"));
        QCOMPARE(browse.path, good); // opens on the file chosen last
        button("cmdAbrirFoto")->click();
        QCOMPARE(env->dialogs().calls.last().kind, DialogCall::OpenWithDesktop);
        QCOMPARE(env->dialogs().calls.last().text, notAPicture);
        button("cmdEliminarFoto")->click();
        QVERIFY(box(2)->text().isEmpty() && !photo()->hasPhoto());
        const int calls = env->dialogs().calls.size();
        button("cmdAbrirFoto")->click(); // no path: nothing to open
        QCOMPARE(env->dialogs().calls.size(), calls);

        QVERIFY(press(6)); // the path waits for "Guardar": cancelled, it is as stored
        QCOMPARE(box(2)->text(), missing);
        QVERIFY(!button("cmdExaminar")->isEnabled() && !box(2)->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestListingWindow)
#include "test_listingwindow.moc"
