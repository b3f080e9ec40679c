/*
 * Drives a window's controls as a user would and reads a data control's rows; chooseItem and
 * typeInto return whether the action took effect.
 */
#include "ui.h"

QStringList columnValues(const DataControl *dc, const QString &field)
{
    QStringList values;
    // No recordset yields an empty list.
    if (const Recordset *rs = dc->recordsetOrNull())
        for (int row = 0; row < rs->RecordCount(); ++row)
            values << rs->valueAt(row, rs->fieldIndex(field)).toString();
    return values;
}

void moveToRow(DataControl *dc, const QString &column, const QVariant &value)
{
    // Searching from the first row finds the first match, whatever row was current.
    dc->recordset().MoveFirst();
    if (!dc->recordset().find(column, QStringLiteral("="), value))
        qFatal("no row %s=%s in %s", qPrintable(column), qPrintable(value.toString()), qPrintable(dc->objectName()));
    dc->moveTo(dc->recordset().currentRow());
}

bool chooseItem(QComboBox *combo, const QString &text)
{
    const int i = combo->findText(text);
    // setCurrentIndex would also change a disabled combo, which a user cannot.
    if (!combo->isEnabled() || i < 0)
        return false;
    combo->setCurrentIndex(i);
    return true;
}

bool typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) // keyClicks() takes Latin-1 only
        for (auto action : {QTest::Press, QTest::Release})
            QTest::sendKeyEvent(action, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // Rejected keys leave a different text, so the result is false.
    return box->text() == text;
}
