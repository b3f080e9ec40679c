#include "listingfixture.h"

#include "listings/frmseltipoinm.h"
#include "platform/contracts/listingtypechooser.h"
#include "platform/widgets/photobox.h"
#include "reports/reportpreview.h"

#include <QDate>
#include <QGroupBox>
#include <QImage>

// The listing-type chooser; the listing editors as they show the listings handed to them, the commands and
// archive buttons each access level gets, the owner grid, the archive panel and the photo panel.
class TestListingWindow : public QObject, ListingFixture {
    Q_OBJECT

    const QString all = "Nuevo Editar Imprimir Actualizar Eliminar Clientes Cerrar";
    const QString noDelete = "Nuevo Editar Imprimir Actualizar Clientes Cerrar";
    const QString readOnly = "Imprimir Actualizar Clientes Cerrar";
    const QString nothingToEdit = "Nuevo Imprimir Actualizar Clientes Cerrar";
    const QStringList none, send{"Enviar a Historicos"}, takeOut{"Sacar de Historicos"};

    QString picture(const QString &name)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        return image.save(env->home() + '/' + name, "JPG") ? env->home() + '/' + name : QString();
    }
    PhotoBox *photo() const { return child<PhotoBox>("picFoto"); }
    BoundDatePicker *visitDate() const { return child<BoundDatePicker>("dtpFields_2"); }
    QString comment(int tipo) const { return tipo <= 4 ? box(boxesOf(tipo).comment)->text() : memo(boxesOf(tipo).comment)->toPlainText(); }

private slots:
    void init() { start(); }
    void cleanup() { stop(); }

    // The chooser opens the editor of the chosen type, or of the built-in type a type of the agency's own is
    // like, and closes after every choice.
    void chooserOpensTheEditorOfTheType()
    {
        env->exec("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES (7, 'Chacra', 6), (8, 'Barco', 9),"
                  " (9, 'Casa de campo', 1)");
        env->exec("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T1', 6), ('T2', 7)");
        env->exec("INSERT INTO CASAS (Codigo, TipoInmId) VALUES ('C1', 1), ('C2', 9), ('C3', 9)");
        const auto chooseType = [](const char *mode, int type) {
            ListingTypeChooser::open(mode);
            auto *chooser = Windows::findAs<frmSelTipoInm>();
            QVERIFY(chooser && chooser->isVisible());
            if (type) // none chosen: it stays for a choice
                chooser->findChild<DataCombo *>("dtcTipoInm")->setBoundText(type);
            chooser->cmdAceptar_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(!Windows::find("frmSelTipoInm"), type != 0);
        };
        // The house editor already open is handed the agency's type.
        for (const auto &[type, editorName, query, rowsOfType] :
             {std::tuple{1, "frmMantCasas", "SELECT * FROM CASAS WHERE TIPOINMID=1", 1},
              {7, "frmMantTerrenos", "SELECT * FROM TERRENOS WHERE TIPOINMID=7", 1},
              {9, "frmMantCasas", "SELECT * FROM CASAS WHERE TIPOINMID=9", 2}}) {
            chooseType("Mantenimiento", type);
            auto *editor = Windows::findAs<ListingEditor>(editorName);
            QVERIFY(editor && editor->isVisible());
            QCOMPARE(editor->tipoinm(), long(type));
            QCOMPARE(editor->mainData()->RecordSource(), query);
            QCOMPARE(editor->mainData()->recordset().RecordCount(), rowsOfType);
        }
        Windows::unloadAll();
        chooseType("Mantenimiento", 8); // like no built-in type
        chooseType("mantenimiento", 1); // the mode is compared exactly
        chooseType("Reporte", 3);       // only houses have a printed list here
        for (const char *name : {"frmMantCasas", "frmMantAptos", "frmMantTerrenos"})
            QVERIFY(!Windows::find(name));
        chooseType("Reporte", 2);
        QVERIFY(Windows::find("dtrDepartamentosZonasCasasBHU"));
        chooseType("Mantenimiento", 0);
        QVERIFY(messages().isEmpty());
    }

    // Each editor on its listings: the values, lists, loan row, visit, archive state and photo, nothing open
    // to typing; an archived listing in another department, one in a zone that does not exist; "Imprimir"
    // and "Actualizar" on them.
    void eachEditorShowsItsListings()
    {
        const QString picturePath = picture("casa.jpg");
        const char *reports[] = {"dtrDepartamentosZonasCasas", "dtrDepartamentosZonasCasasBHU", "dtrDepartamentosZonasAptos",
                                 "dtrDepartamentosZonasAptosBHU", "dtrComodidades", "dtrComodidades"};
        for (int tipo = 1; tipo <= 6; ++tipo) {
            const ListingFamily &f = family(tipo);
            const qlonglong shown = listing(tipo, "X1");
            env->exec(QStringLiteral("UPDATE %1 SET Foto=?, Comentario='Con ''depósito''', Vista_Fec='2024-03-05', Esquina=1"
                                     " WHERE InmuebleId=?").arg(f.table),
                      {picturePath, shown});
            if (tipo != 6)
                env->exec(QStringLiteral("UPDATE %1 SET Comodidades='Vidriera', Servicios='Agua'").arg(f.table));
            if (f.dwelling())
                links(tipo, shown, {"C3", "C7", "S2"});
            else // a type of the agency's own, listed by "Actualizar" only
                env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId) VALUES ('X', 7)").arg(f.table));
            if (tipo == 5)
                env->exec("UPDATE LOCALES SET Galeria='Sí'");
            if (f.bank())
                env->exec("INSERT INTO BHU (InmuebleId, NPropuesta, Cuota, Moneda) VALUES (?, 'P-1', 1500.5, '$')", {shown});
            const qlonglong archived = listing(tipo, "X2", 9);
            env->exec(QStringLiteral("INSERT INTO %1 (InmuebleId, CausArchId, Usuario) VALUES (?, 1, 'Admin')").arg(f.archiveTable),
                      {archived});
            listing(tipo, "X3", 77);

            QVERIFY(open(tipo));
            QVERIFY(w->objectName() == f.editor && Windows::find(f.editor) == w); // one instance
            QCOMPARE(rows(), 3);
            QCOMPARE(QStringList({box(0)->text(), box(4)->text(), box(boxesOf(tipo).price)->text(),
                                  box(boxesOf(tipo).asks)->text(), comment(tipo), zoneShown()}),
                     QStringList({"X1", "Rivera", "150000", "Vender", "Con 'depósito'", "Norte/Centro"}));
            QVERIFY(check(f.dwelling() ? 5 : 1)->isChecked()); // Esquina
            QCOMPARE(visitDate()->boundValue(), QVariant(QDate(2024, 3, 5)));
            QVERIFY(photo()->hasPhoto() && !child<QGroupBox>("fraHistoricos")->isHidden());
            QCOMPARE(archiveUsable(), send);
            QCOMPARE(child<DataGrid>("dtgPropietarios")->caption(),
                     tipo == 3 ? "PARA IR A UN CLIENTE DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"
                               : "PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");
            for (QWidget *field : std::initializer_list<QWidget *>{box(4), box(2), check(0), combo("dtcZonas"),
                                                                    box(boxesOf(tipo).price), button("cmdExaminar")})
                QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
            if (f.dwelling()) {
                QCOMPARE(QStringList({box(14)->text(), box(12)->text(), box(13)->text(), box(16)->text(),
                                      box(apartment(tipo) || f.bank() ? 23 : 7)->text()}),
                         QStringList({"3", "2", "1", "Vidriera", "Agua"}));
                QVERIFY(check(carPortBox(tipo))->isChecked());
                QCOMPARE(columnValues(data("rsComodidadesSeleccionadas"), "Descripcion"), QStringList({"Estufa", "Parrillero"}));
                QCOMPARE(columnValues(data("rsServiciosSeleccionados"), "Descripcion"), QStringList{"Cable"});
            }
            if (tipo == 5)
                QCOMPARE(box(15)->text() + memo(7)->toPlainText() + memo(8)->toPlainText(), "SíVidrieraAgua");
            if (f.bank())
                QCOMPARE(box(apartment(tipo) ? 26 : 24)->text() + box(28)->text() + combo("dtcMonedaBhu")->currentText(),
                         "P-11500,5$");

            pickListing("X2");
            QCOMPARE(zoneShown(), "Sur/Puerto");
            QVERIFY(!photo()->hasPhoto() && !visitDate()->hasDate() && comment(tipo).isEmpty());
            QCOMPARE(archiveUsable(), takeOut);
            QCOMPARE(child<QLabel>("lblArchivadoPor")->text(), "Admin");
            if (f.dwelling())
                QCOMPARE(data("rsComodidadesSeleccionadas")->recordset().RecordCount(), 0);
            if (f.bank())
                QCOMPARE(box(28)->text(), QString());
            pickListing("X3");
            QCOMPARE(zoneShown(), "/");

            // "Imprimir" shows the list of its kind and keeps the listing shown.
            QVERIFY(press(3));
            auto *preview = qobject_cast<ReportPreview *>(Windows::find(reports[tipo - 1]));
            QVERIFY(preview && preview->isVisible());
            QTRY_VERIFY(preview->document().isComplete());
            QCOMPARE(box(0)->text(), "X3");
            Windows::unload(reports[tipo - 1]);
            // "Actualizar": the types of the table that this editor keeps.
            QVERIFY(press(5));
            QCOMPARE(rows(), f.dwelling() ? 3 : 4);
            QVERIFY(messages().isEmpty());
            closeEditor();
            env->exec("DELETE FROM " + f.table); // the next editor of the table on its own listings
        }
    }

    // The commands and archive buttons each access level gets, on each side of each limit: at load, on an
    // archived listing and on one that is not, while entering, and back from "Cancelar" and from "Guardar".
    // Level 1 cannot begin a listing; level 2 deletes land and shops until its first save or cancel, never
    // dwellings, and takes a dwelling out of the archive; levels other than 1, 2, 3 and 5 keep the commands
    // as the window has them; a level below 1 sends no apartment to the archive.
    void commandStatesByLevel()
    {
        // No listings at all: nothing to edit or delete at load, unless the rule leaves the level alone; after
        // "Cancelar" both are offered, and pressed they ask for a listing first.
        const struct { int tipo; long level; QString atLoad, afterwards; } empty[] = {
            {3, 2, nothingToEdit, noDelete}, {3, 3, nothingToEdit, all}, {3, 4, all, all}, {3, 5, nothingToEdit, all},
            {5, 2, nothingToEdit, noDelete}};
        for (const auto &c : empty) {
            login(c.level);
            QVERIFY(open(c.tipo));
            const QString at = QStringLiteral("empty, type %1 level %2: ").arg(c.tipo).arg(c.level);
            QVERIFY2(usable() == c.atLoad, qPrintable(at + usable()));
            QVERIFY(press(0) && press(6));
            for (int command : {1, 8}) { // "Editar", "Clientes"
                env->dialogs().clear();
                QVERIFY2(press(command) && usable() == c.afterwards, qPrintable(at + usable()));
                QCOMPARE(messages(), QStringList{"Seleccione primero una propiedad"});
                QCOMPARE(lastTitle(), "Atención");
            }
            closeEditor();
        }

        for (int tipo : {1, 3, 5, 6}) {
            const qlonglong archived = listing(tipo, "X1");
            env->exec(QStringLiteral("INSERT INTO %1 (InmuebleId, CausArchId) VALUES (?, 1)").arg(family(tipo).archiveTable), {archived});
            listing(tipo, "X2");
        }
        const struct { int tipo; long level; QString atLoad, afterwards; QStringList archived, notArchived; } cases[] = {
            {1, 0, all, all, none, send},    {1, 1, readOnly, {}, none, send},       {1, 2, noDelete, noDelete, takeOut, send},
            {1, 3, all, all, takeOut, send}, {1, 4, all, all, takeOut, send},        {3, 0, all, all, none, none},
            {3, 1, readOnly, {}, none, send}, {3, 2, noDelete, noDelete, takeOut, send}, {3, 5, all, all, takeOut, send},
            {5, 0, all, all, takeOut, send}, {6, 1, readOnly, {}, takeOut, send},    {6, 2, all, noDelete, takeOut, send},
            {6, 6, all, all, takeOut, send}};
        for (const auto &c : cases) {
            login(c.level);
            QVERIFY(open(c.tipo));
            const QString at = QStringLiteral("type %1 level %2: ").arg(c.tipo).arg(c.level);
            QVERIFY2(usable() == c.atLoad, qPrintable(at + usable()));
            QVERIFY2(archiveUsable() == c.archived, qPrintable(at + archiveUsable().join(',')));
            pickListing("X2");
            QVERIFY2(archiveUsable() == c.notArchived, qPrintable(at + archiveUsable().join(',')));
            if (!c.afterwards.isEmpty()) {
                QVERIFY(press(0) && child<QGroupBox>("fraHistoricos")->isHidden());
                QVERIFY2(usable() == "Guardar Cancelar Cerrar", qPrintable(at + usable()));
                QVERIFY(press(6));
                QVERIFY2(usable() == c.afterwards, qPrintable(at + usable()));
                QVERIFY(press(1) && press(2));
                QVERIFY2(usable() == c.afterwards, qPrintable(at + usable()));
            }
            closeEditor();
        }
    }

    // The archive panel of a level-1 employee: sending asks for a cause, and whoever archived a house may take
    // it out again at once, but not once another listing was shown.
    void archivePanel()
    {
        const qlonglong c1 = listing(1, "C1");
        listing(1, "C2");
        login(1);
        QVERIFY(open(1));
        const QString archive = "CASASARCHIVO WHERE InmuebleId=?";
        const auto archiveWith = [&](const QString &cause) {
            button("cmdHistoricos")->click();
            QVERIFY(archiveUsable() == QStringList({"Guardar", "Cancelar"}) && combo("dtcCausaArch")->isEnabled());
            if (!cause.isEmpty())
                QVERIFY(choose("dtcCausaArch", cause));
            button("cmdGuardarHistoricos")->click();
        };
        archiveWith({});
        QCOMPARE(messages(), QStringList{"Los datos en rojo son requeridos."});
        button("cmdCancelarHistoricos")->click();
        QVERIFY(archiveUsable() == send && !combo("dtcCausaArch")->isEnabled() && env->count(archive, {c1}) == 0);
        archiveWith("Vendida");
        QCOMPARE(sql("SELECT CausArchId||'|'||EmpleadoId||'|'||Usuario||'|'||substr(Arch_Fec,1,10) FROM " + archive, {c1}),
                 "1|1|Admin|" + QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(archiveUsable() == takeOut && !combo("dtcCausaArch")->isEnabled());
        QCOMPARE(child<QLabel>("lblFechaArchivo")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        button("cmdSacarHistoricos")->click();
        QVERIFY(archiveUsable() == send && env->count(archive, {c1}) == 0);
        QCOMPARE(env->count("CASAS"), 2); // the listings themselves are never touched
        button("cmdHistoricos")->click(); // a pending archive row goes when another listing is shown
        pickListing("C2");
        QVERIFY(archiveUsable() == send && !combo("dtcCausaArch")->isEnabled() && env->count("CASASARCHIVO") == 0);
        archiveWith("Vendida");
        QCOMPARE(archiveUsable(), takeOut);
        pickListing("C1");
        pickListing("C2");
        QCOMPARE(archiveUsable(), none);
    }

    // The owner grid in Spanish order, found so by the letters typed; a client of no existing employee is
    // left out; a click takes the owner only while the listing is entered or edited; coming back to the
    // window reads the grid again only when something was written meanwhile.
    void ownerGrid()
    {
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (4, 'Núñez Viera', 1), (5, 'Álvarez', 1),"
                  " (6, 'Núñez Álvarez', 1), (7, 'alvez', 1), (8, 'Sin empleado', NULL)");
        listing(1, "C1");
        QVERIFY(open(1));
        auto *grid = child<DataGrid>("dtgPropietarios");
        DataControl *owners = data("adcPropietarios");
        QVERIFY(!owners->isOpen()); // read when first shown
        clickOwner(3); // browsing: the owner stays
        QCOMPARE(box(18)->text(), "1");
        QCOMPARE(columnValues(owners, "Apellido"),
                 QStringList({"Abella", "Álvarez", "alvez", "Núñez Álvarez", "Núñez Viera", "O'Neil", "Zubiría"}));
        QCOMPARE(columnValues(owners, "Usuario").first(), "Admin");
        const auto typed = [&](const QString &text) {
            QTest::keyClick(grid, Qt::Key_Backspace);
            QTest::keyClicks(grid, text);
            return owners->value("Apellido").toString();
        };
        QCOMPARE(typed("ALVE"), "alvez");
        QCOMPARE(typed("nunez v"), "Núñez Álvarez"); // "ñ" comes after "n"
        QCOMPARE(typed("o'n"), "O'Neil");
        QCOMPARE(grid->caption(), "Búsqueda: o'n (BackSapce comienza de nuevo)");
        QCOMPARE(typed(""), "Abella");
        QCOMPARE(grid->caption(), "PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO");

        QVERIFY(press(1) && box(18)->isReadOnly());
        clickOwner(3);
        QCOMPARE(box(18)->text(), "3");
        w->activate(); // nothing written: the list and the row shown stay as they are
        QCOMPARE(owners->value("Apellido").toString(), "Zubiría");
        env->exec("INSERT INTO CLIENTES (ClienteId, Apellido, EmpleadoId) VALUES (9, 'Ábalos', 1), (10, 'Ajeno', 99)");
        w->activate();
        QCOMPARE(columnValues(owners, "Apellido").mid(0, 3), QStringList({"Ábalos", "Abella", "Álvarez"}));
        QCOMPARE(owners->recordset().RecordCount(), 8);
        QVERIFY(messages().isEmpty());
    }

    void photoPanel()
    {
        const QString missing = env->home() + "/no-esta.jpg", good = picture("frente.jpg");
        const QString notAPicture = env->databasePath();
        env->exec("UPDATE CASAS SET Foto=? WHERE InmuebleId=?", {missing, listing(1, "C1")});
        QVERIFY(open(1));
        QVERIFY(!photo()->hasPhoto() && messages().isEmpty());
        QVERIFY(!button("cmdAbrirFoto")->isEnabled() && !button("cmdEliminarFoto")->isEnabled());
        QVERIFY(press(1));
        QVERIFY(button("cmdAbrirFoto")->isEnabled() && button("cmdEliminarFoto")->isEnabled());
        env->dialogs().answerOpenFile(good);
        button("cmdExaminar")->click();
        QVERIFY(box(2)->text() == good && photo()->hasPhoto());
        env->dialogs().answerOpenFile(notAPicture);
        button("cmdExaminar")->click(); // the path is taken, the photo shown stays
        QVERIFY(box(2)->text() == notAPicture && photo()->hasPhoto());
        const DialogCall &browse = env->dialogs().calls.last();
        QVERIFY(browse.text == "Seleccione una imagen" && browse.path == good); // opens on the file chosen last
        button("cmdAbrirFoto")->click();
        QVERIFY(env->dialogs().calls.last().kind == DialogCall::OpenWithDesktop && env->dialogs().calls.last().text == notAPicture);
        button("cmdEliminarFoto")->click();
        QVERIFY(box(2)->text().isEmpty() && !photo()->hasPhoto());
        const int calls = env->dialogs().calls.size();
        button("cmdAbrirFoto")->click(); // no path: nothing to open
        QCOMPARE(env->dialogs().calls.size(), calls);
        QVERIFY(press(6)); // the path waits for "Guardar": cancelled, it is as stored
        QVERIFY(box(2)->text() == missing && !button("cmdExaminar")->isEnabled() && !box(2)->isEnabled());
    }
};

VARNOQUE_TEST_MAIN(TestListingWindow)
#include "test_listingwindow.moc"
