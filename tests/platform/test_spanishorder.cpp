// Spanish order: the program's folding of typed text agrees with the keys the database keeps.
#include <QSqlQuery>
#include <QtTest>

#include "platform/conexiones.h"
#include "platform/spanishorder.h"
#include "support/testenv.h"

class TestSpanishOrder : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // Every letter the keys fold, in both cases, and texts around them.
    static QStringList samples()
    {
        QStringList texts;
        const QString letters = QString::fromUtf8("áàâäãéèêëíìîïóòôöõúùûüçñ");
        // Each folded letter is tried alone and upper-cased with an x after it, so a key is
        // checked for a bare letter as well as for one inside a word.
        for (const QChar c : letters)
            texts << QString(c) << QString(c).toUpper() + QStringLiteral("x");
        // These are names that tie until after the ñ or an accent, and text the keys leave
        // unfolded: other letters, digits, an emoji, a private-use character and a decomposed
        // accent. The empty string is included too, so the triggers and sortKey() must agree even
        // where nothing is folded.
        texts << QString::fromUtf8("Núñez Álvarez") << QString::fromUtf8("Núñez Viera") << "Nuzzo" << "Oliva"
              << "alvarez" << "ZAPATA" << "O'Neil" << "  espacios " << QString::fromUtf8("Ærø ß Ø") << "123"
              << QString::fromUtf8("emoji 😀 y \uE000") << QString::fromUtf8("a\u0301 combinado") << "";
        return texts;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { env.reset(); }

    void keysAndStatements()
    {
        // Accents and case are dropped and ñ becomes n followed by ~, so the key stays plain text
        // while ñ keeps a spelling apart from n.
        QCOMPARE(SpanishOrder::sortKey(QString::fromUtf8("Núñez ÁLVAREZ")), QStringLiteral("nun~ez alvarez"));
        // A null text gives a null key, not an empty one.
        QVERIFY(SpanishOrder::sortKey(QString()).isNull());
        // Each listed column is upper-cased and sorted by its _ORDEN key column; the leading space
        // lets the clause be appended straight to a statement, as the query below does.
        QCOMPARE(SpanishOrder::orderBy("APELLIDO, Nombre"), QStringLiteral(" ORDER BY APELLIDO_ORDEN, NOMBRE_ORDEN"));
        QCOMPARE(SpanishOrder::containsCondition("DESCRIPCION"), QStringLiteral("INSTR(DESCRIPCION_ORDEN,?)>0"));
        // The search text is trimmed and folded like a key, so it can be matched against an _ORDEN
        // column by the INSTR condition above.
        QCOMPARE(SpanishOrder::searchValue(QString::fromUtf8(" Peñ ")), QStringLiteral("pen~"));
    }

    // The triggers write the key sortKey() computes, and the database sorts the keys as compare() does.
    void theDatabaseKeepsTheSameKeysAndOrder()
    {
        const QStringList texts = samples();
        for (const QString &t : texts)
            env->exec("INSERT INTO CLIENTES (Apellido, Nombre) VALUES (?, ?)", {t, t + QStringLiteral("ñ")});
        QSqlQuery q = Conexiones::Conexion().query(
            "SELECT Apellido, Apellido_Orden, Nombre, Nombre_Orden FROM CLIENTES" + SpanishOrder::orderBy("APELLIDO"));
        QStringList byDatabase;
        while (q.next()) {
            QCOMPARE(q.value(1).toString(), SpanishOrder::sortKey(q.value(0).toString()));
            QCOMPARE(q.value(3).toString(), SpanishOrder::sortKey(q.value(2).toString()));
            byDatabase << q.value(0).toString();
        }
        QStringList byProgram = texts;
        std::stable_sort(byProgram.begin(), byProgram.end(),
                         [](const QString &a, const QString &b) { return SpanishOrder::compare(a, b) < 0; });
        QCOMPARE(byDatabase.size(), byProgram.size());
        // Texts that compare equal may come back in either order, so rows are matched by compare()
        // rather than by equal strings.
        for (int i = 0; i < byProgram.size(); ++i)
            QCOMPARE(SpanishOrder::compare(byDatabase[i], byProgram[i]), 0);

        // An edit refreshes the key; other columns leave it alone.
        env->exec("UPDATE CLIENTES SET Apellido='Ñu' WHERE Apellido='Nuzzo'");
        // This update touches only another column, on every row, yet Ñu's key must still read n~u
        // afterwards.
        env->exec("UPDATE CLIENTES SET Cargo='x'");
        QCOMPARE(env->scalar("SELECT Apellido_Orden FROM CLIENTES WHERE Apellido='Ñu'").toString(), QStringLiteral("n~u"));
    }
};

VARNOQUE_TEST_MAIN(TestSpanishOrder)
#include "test_spanishorder.moc"
