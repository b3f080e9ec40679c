/*
 * Turns text into a sort key by replacing the accented letters in kFolds with plain ones and ASCII
 * capitals with small ones, then orders keys by their UTF-8 bytes. On top of sortKey it builds SQL
 * pieces that sort and search on the "_Orden" key columns. For texts without a key column,
 * containsPattern turns each typed character into a GLOB class of every character that folds or
 * changes case to the same thing.
 */
#include "spanishorder.h"

#include <QStringList>

namespace {

// The letters that sort as others. The schema's triggers replace exactly these, in this order, before
// making the ASCII capitals small.
struct Fold {
    char16_t letter;
    const char *key;
};
const Fold kFolds[] = {
    {u'á', "a"}, {u'Á', "a"}, {u'à', "a"}, {u'À', "a"}, {u'â', "a"}, {u'Â', "a"}, {u'ä', "a"}, {u'Ä', "a"},
    {u'ã', "a"}, {u'Ã', "a"}, {u'é', "e"}, {u'É', "e"}, {u'è', "e"}, {u'È', "e"}, {u'ê', "e"}, {u'Ê', "e"},
    {u'ë', "e"}, {u'Ë', "e"}, {u'í', "i"}, {u'Í', "i"}, {u'ì', "i"}, {u'Ì', "i"}, {u'î', "i"}, {u'Î', "i"},
    {u'ï', "i"}, {u'Ï', "i"}, {u'ó', "o"}, {u'Ó', "o"}, {u'ò', "o"}, {u'Ò', "o"}, {u'ô', "o"}, {u'Ô', "o"},
    {u'ö', "o"}, {u'Ö', "o"}, {u'õ', "o"}, {u'Õ', "o"}, {u'ú', "u"}, {u'Ú', "u"}, {u'ù', "u"}, {u'Ù', "u"},
    {u'û', "u"}, {u'Û', "u"}, {u'ü', "u"}, {u'Ü', "u"}, {u'ç', "c"}, {u'Ç', "c"}, {u'ñ', "n~"}, {u'Ñ', "n~"},
};

const char *foldOf(char16_t c)
{
    // Every letter in kFolds is at or above U+00C0 (À is the lowest), so plain ASCII and the lower
    // Latin-1 range skip the table search.
    if (c < 0xC0)
        return nullptr;
    for (const Fold &f : kFolds)
        if (f.letter == c)
            return f.key;
    return nullptr;
}

// The character as a GLOB pattern: a class of every character that compares as it does, or the
// character itself (in brackets when GLOB reads it as a sign).
QString globClass(char32_t c)
{
    QString members;
    // add skips a character already present, so the class holds each member once and the
    // one-member test below counts distinct characters.
    const auto add = [&members](char32_t m) {
        const QString s = QString::fromUcs4(&m, 1);
        if (!members.contains(s))
            members += s;
    };
    add(c);
    add(QChar::toLower(c));
    add(QChar::toUpper(c));
    add(QChar::toTitleCase(c));
    // Every table letter whose key equals c's key joins the class. For 'u' that gives
    // "[uUúÚùÙûÛüÜ]", and for 'ñ' (key "n~") only ñ and Ñ.
    const QString key = SpanishOrder::sortKey(QString::fromUcs4(&c, 1));
    for (const Fold &f : kFolds)
        if (key == QLatin1String(f.key))
            add(f.letter);
    // When the key is one ASCII letter, the plain letter and its capital join too, so a typed 'é'
    // also matches 'e' and 'E'.
    if (key.size() == 1 && key[0].unicode() < 128 && key[0].isLetter()) {
        add(key[0].unicode());
        add(key[0].toUpper().unicode());
    }
    // Counts code points, not UTF-16 units, so a lone character outside the BMP still counts as
    // one member.
    const bool one = QStringView(members).toUcs4().size() == 1;
    // '*', '?' and '[' would act as GLOB signs on their own; inside brackets they are literal, so
    // '?' becomes "[?]".
    if (one && c != U'*' && c != U'?' && c != U'[')
        return members;
    return QLatin1Char('[') + members + QLatin1Char(']');
}

} // namespace

namespace SpanishOrder {

QString sortKey(const QString &text)
{
    if (text.isNull())
        return QString();
    QString key;
    // Each ñ or Ñ becomes two characters, so the key can be longer than the text; the extra room
    // covers two of them.
    key.reserve(text.size() + 2);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // The table is checked first. Only A–Z are then made small, and every other character is
        // kept as is, so "Ñandú" gives "n~andu".
        if (const char *fold = foldOf(c))
            key += QLatin1String(fold);
        else if (c >= u'A' && c <= u'Z')
            key += QChar(c + (u'a' - u'A'));
        else
            key += ch;
    }
    return key;
}

int compareKeys(const QString &a, const QString &b)
{
    // '~' (0x7E) is above every ASCII letter, so "n~a" sorts after "nz". Any non-ASCII character
    // starts with a byte of 0x80 or more and sorts after both.
    const int r = a.toUtf8().compare(b.toUtf8());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int compare(const QString &a, const QString &b)
{
    return compareKeys(sortKey(a), sortKey(b));
}

QString keyColumn(const QString &column)
{
    // Trimmed because orderBy passes the pieces of "APELLIDO, NOMBRE" with their spaces.
    return column.trimmed() + QStringLiteral("_Orden");
}

QString orderBy(const QString &columns)
{
    QStringList keys;
    // Empty pieces, as in "A,,B" or a trailing comma, are dropped. The whole key is made capital,
    // giving "NOMBRE_ORDEN".
    for (const QString &c : columns.split(QLatin1Char(','), Qt::SkipEmptyParts))
        keys << keyColumn(c).toUpper();
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

QString everyRow(const QString &table, const QString &column)
{
    return QStringLiteral("SELECT * FROM ") + table + orderBy(column);
}

QString containsCondition(const QString &column)
{
    return QStringLiteral("INSTR(%1,?)>0").arg(keyColumn(column).toUpper());
}

QString searchValue(const QString &typed)
{
    // Composed first, because the fold table holds only precomposed letters and would miss an "n"
    // followed by a combining tilde.
    return sortKey(typed.normalized(QString::NormalizationForm_C).trimmed());
}

QString containsPattern(const QString &typed)
{
    // The text is wrapped in '*' on both sides so a match may sit anywhere. Empty typed text gives
    // "**", which matches every text.
    QString pattern = QStringLiteral("*");
    const QList<uint> characters = typed.normalized(QString::NormalizationForm_C).trimmed().toUcs4();
    for (const uint c : characters)
        pattern += globClass(char32_t(c));
    return pattern + QLatin1Char('*');
}

}
