/*
 * Bound controls carry values between widgets and a DataControl's current row. A Binding records
 * its data control in a shared table of guarded pointers and registers with it. On every user
 * change it writes boundValue() straight into the row. loadValue fills a widget with m_loading set
 * so that its own change signals are ignored, then clears the changed mark. Text, memo, check and
 * date controls convert their own values. BoundList fills a combo or list widget from an SQL query
 * or another data control, keeping a wanted value to select again after each refill.
 */
#include "bound.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <functional>
#include <cmath>
#include <limits>

#include "datacontrol.h"
#include "dberror.h"
#include "dialogs.h"
#include "sharedconnection.h"
#include "values.h"

namespace {

// --- values ----------------------------------------------------------------------------------

using Values::asNumber;

// The comparison of a combo's bound values: numbers as numbers, text without regard to case.
bool sameBoundValue(const QVariant &a, const QVariant &b)
{
    // Null and empty text count as the same absence: sameBoundValue(QVariant(), "") is true, while
    // Null against 0 is false.
    const bool aNull = Values::isNull(a) || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bNull = Values::isNull(b) || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aNull || bNull)
        return aNull == bNull;
    double x = 0, y = 0;
    if (asNumber(a, &x) && asNumber(b, &y))
        return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
    // Anything else compares as text, ignoring case: "Norte" matches "NORTE".
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) == 0;
}

// --- bindings --------------------------------------------------------------------------------

// The data control of each binding, watched: a data control may be destroyed before its controls.
QHash<const Binding *, QPointer<DataControl>> &sources()
{
    // One table for every binding in the program, made on first call.
    static QHash<const Binding *, QPointer<DataControl>> map;
    return map;
}

using Rows = QVector<QPair<QString, QVariant>>;

int requireField(const Recordset &rs, const QString &field)
{
    const int i = rs.fieldIndex(field);
    if (i < 0)
        throw DbError(3265, QStringLiteral("No se encontró el campo '%1' en la lista.").arg(field));
    return i;
}

Rows readRows(const Recordset &rs, const QString &listField, const QString &boundColumn)
{
    Rows rows;
    if (!rs.isOpen())
        return rows;
    const int listIndex = requireField(rs, listField);
    // With no bound column, the list field's own value is also the bound value.
    const int boundIndex = boundColumn.isEmpty() ? listIndex : requireField(rs, boundColumn);
    rs.readAllKeys(); // every row is read: the count to read them by is the final one
    const int n = rs.RecordCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r)
        rows.append({Values::editText(rs.valueAt(r, listIndex)), rs.valueAt(r, boundIndex)});
    return rows;
}

Rows readQuery(const QString &sql, const QVariantList &params, const QString &listField, const QString &boundColumn)
{
    Recordset rs;
    // Opened on the shared connection just for this one read.
    rs.open(Conexiones::Conexion(), sql, params);
    return readRows(rs, listField, boundColumn);
}

Rows readDataControl(DataControl *dc, const QString &listField, const QString &boundColumn)
{
    // A null data control, or one without a recordset, gives an empty list rather than an error.
    if (!dc)
        return {};
    const Recordset *rs = dc->recordsetOrNull();
    if (!rs)
        return {};
    return readRows(*rs, listField, boundColumn);
}

} // namespace

// --- Binding ---------------------------------------------------------------------------------

Binding::~Binding()
{
    // Unbinding removes this binding from the shared table and from its data control, so neither
    // keeps a pointer to it.
    unbind();
}

void Binding::bind(DataControl *source, const QString &dataField)
{
    // Rebinding first drops any earlier binding. A null source leaves the control unbound but
    // keeps the field name.
    unbind();
    m_field = dataField;
    m_source = source;
    if (!source)
        return;
    sources().insert(this, source);
    source->addBinding(this);
}

void Binding::unbind()
{
    // take() removes the entry even when the data control is gone; the guarded pointer is then
    // null and nobody is told.
    QPointer<DataControl> source = sources().take(this);
    if (source)
        source->removeBinding(this);
    m_source = nullptr;
    // Unbinding also forgets a pending change.
    m_changed = false;
}

void Binding::markChanged()
{
    // Changes made by loadValue are not user edits and mark nothing.
    if (m_loading)
        return;
    m_changed = true;
    // Hand the value to the row at once, as a bound control does, so that the window reads what the
    // user typed from the data control before saving.
    QPointer<DataControl> source = sources().value(this);
    const Recordset *rows = source ? source->recordsetOrNull() : nullptr;
    // With no row to hand it to, the value stays marked changed here: Update() says there is no row.
    if (m_field.isEmpty() || !rows || !rows->isOpen() || !rows->hasCurrentRow())
        return;
    try {
        // A DbError raised by setValue is shown to the user, and m_changed stays true.
        source->setValue(m_field, boundValue());
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

// --- BoundTextBox ----------------------------------------------------------------------------

BoundTextBox::BoundTextBox(QWidget *parent)
    : QLineEdit(parent)
{
    // A line edit cuts what goes beyond 32767 characters without a word: the column's size is the limit.
    setMaxLength(std::numeric_limits<int>::max());
    // Any text change, typed or set by code outside loadValue, marks the control changed.
    connect(this, &QLineEdit::textChanged, this, [this] { markChanged(); });
    connect(this, &QLineEdit::inputRejected, this, [this] {
        // inputRejected also fires for refused keys that have nothing to do with length; the
        // message appears only when the text has reached the limit.
        if (text().size() >= maxLength())
            MsgBox(QStringLiteral("Este dato admite como máximo %1 caracteres: lo que no cabía no se tomó.")
                       .arg(maxLength()),
                   Msg::OKOnly | Msg::Exclamation);
    });
}

void BoundTextBox::loadValue(const QVariant &value)
{
    m_loading = true;
    const QString t = Values::editText(value);
    // Setting the text only when it differs keeps the cursor when the same value loads again.
    // After a real change the cursor goes to the start, so a long value shows its beginning.
    if (text() != t) {
        setText(t);
        setCursorPosition(0);
    }
    m_loading = false;
    // The mark is cleared last, once the load can no longer set it.
    clearChanged();
}

QVariant BoundTextBox::boundValue() const
{
    // Text as typed; the data control turns it into the number or date its column holds.
    const QString t = text();
    // Empty text goes out as Null, not as an empty string.
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// --- BoundMemo -------------------------------------------------------------------------------

BoundMemo::BoundMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { markChanged(); });
}

void BoundMemo::loadValue(const QVariant &value)
{
    m_loading = true;
    const QString t = Values::editText(value);
    if (toPlainText() != t)
        setPlainText(t);
    m_loading = false;
    clearChanged();
}

QVariant BoundMemo::boundValue() const
{
    const QString t = toPlainText();
    // As with the line edit, an empty memo stores Null.
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// --- BoundCheckBox ---------------------------------------------------------------------------

BoundCheckBox::BoundCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this] { markChanged(); });
}

void BoundCheckBox::loadValue(const QVariant &value)
{
    m_loading = true;
    bool on = false;
    double d = 0;
    // A number checks the box when non-zero (1 or -1 alike); another non-null value uses
    // QVariant::toBool; Null leaves it unchecked.
    if (asNumber(value, &d))
        on = d != 0;
    else if (!Values::isNull(value))
        on = value.toBool();
    setChecked(on);
    m_loading = false;
    clearChanged();
}

QVariant BoundCheckBox::boundValue() const
{
    // Always stored as 1 or 0, whatever form the column's value was loaded in.
    return QVariant(isChecked() ? 1 : 0);
}

// --- BoundDatePicker -------------------------------------------------------------------------

namespace {
// The picker's lowest date stands for "no date"; it is shown as blank text.
const QDate kNoDate(1900, 1, 1);

// Opens the calendar on this month when the picker has no date, instead of on the blank date.
class NoDateCalendarPage : public QObject {
public:
    // Parented to the picker, so the filter lives exactly as long as the picker.
    NoDateCalendarPage(BoundDatePicker *picker) : QObject(picker), m_picker(picker) {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Acts only when the calendar shows while the picker holds the no-date. Returning false
        // lets the calendar handle the Show itself.
        if (e->type() == QEvent::Show && !m_picker->hasDate()) {
            if (auto *cal = qobject_cast<QCalendarWidget *>(watched)) {
                const QDate today = QDate::currentDate();
                cal->setCurrentPage(today.year(), today.month());
            }
        }
        return false;
    }
private:
    BoundDatePicker *m_picker;
};
}

BoundDatePicker::BoundDatePicker(QWidget *parent, const QString &format)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(format);
    setMinimumDate(kNoDate);
    setSpecialValueText(QStringLiteral(" "));
    // A new picker starts on today, not on the no-date.
    setDate(QDate::currentDate());
    connect(this, &QDateEdit::dateChanged, this, [this] { markChanged(); });
}

// The calendar is made when it first opens (a click on the arrow, or a key): a window of many pickers
// does not build calendars nobody opens.
void BoundDatePicker::watchCalendar()
{
    // The flag keeps repeated presses from stacking filters on the same calendar.
    if (m_calendarWatched)
        return;
    if (QCalendarWidget *calendar = calendarWidget()) {
        calendar->installEventFilter(new NoDateCalendarPage(this));
        m_calendarWatched = true;
    }
}

void BoundDatePicker::mousePressEvent(QMouseEvent *event)
{
    // The filter goes in before the base handler, which is what opens the popup.
    watchCalendar();
    QDateEdit::mousePressEvent(event);
}

void BoundDatePicker::keyPressEvent(QKeyEvent *event)
{
    watchCalendar();
    QDateEdit::keyPressEvent(event);
}

void BoundDatePicker::loadValue(const QVariant &value)
{
    m_loading = true;
    const QDate d = Values::dateTimeOf(value).date();
    // Invalid dates, and any date on or before the minimum, load as the no-date; 1899-12-30 shows
    // blank.
    if (d.isValid() && d > minimumDate())
        setDate(d);
    else
        setDate(minimumDate());
    m_loading = false;
    clearChanged();
}

QVariant BoundDatePicker::boundValue() const
{
    return hasDate() ? QVariant(date()) : QVariant();
}

bool BoundDatePicker::hasDate() const
{
    // The blank date is the only no-date, so a user who picks 1 January 1900 stores nothing.
    return date() != minimumDate();
}

void BoundDatePicker::setNoDate()
{
    setDate(minimumDate());
    // Marks the change even when the picker already held the no-date, since dateChanged fires only
    // on a real change.
    markChanged();
}

void BoundDatePicker::setValue(const QDate &d)
{
    if (d.isValid() && d > minimumDate())
        setDate(d);
    else
        setDate(minimumDate());
    // Like setNoDate, this marks the change even when the date stays the same.
    markChanged();
}

QString BoundDatePicker::textFromDateTime(const QDateTime &dt) const
{
    // Dates are drawn by Values::dateTime with the display format, so month words follow that
    // function rather than the locale; the parsing side maps them back.
    return Values::dateTime(dt, displayFormat());
}

QDateTime BoundDatePicker::dateTimeFromText(const QString &text) const
{
    // The shown month words are turned into the locale's before the base parser reads the text.
    return QDateEdit::dateTimeFromText(withLocaleMonths(text));
}

QValidator::State BoundDatePicker::validate(QString &input, int &pos) const
{
    // pos moves with each replacement so the cursor stays on the same character.
    QString read = withLocaleMonths(input, &pos);
    return QDateEdit::validate(read, pos);
}

namespace {
// The months whose three letters (as the pickers show them) the locale abbreviates otherwise, with the
// word to find them by: worked out once per locale, since every key typed and every date shown asks.
struct MonthWord {
    QRegularExpression ours;
    QString theirs;
    qsizetype oursSize;
};
const QVector<MonthWord> &monthWordsOf(const QLocale &locale)
{
    static QHash<QString, QVector<MonthWord>> known;
    // Cached per locale name, so each locale's twelve comparisons run once.
    const auto found = known.constFind(locale.name());
    if (found != known.constEnd())
        return found.value();
    QVector<MonthWord> words;
    for (int month = 1; month <= 12; ++month) {
        const QString ours = Values::date(QDate(2000, month, 1), QStringLiteral("MMM"));
        const QString theirs = locale.monthName(month, QLocale::ShortFormat);
        // Only months whose shown word differs from the locale's short name get an entry. When all
        // twelve agree the list is empty and text passes through unchanged.
        if (ours != theirs)
            words.append({QRegularExpression(QStringLiteral("\\b%1\\b").arg(ours), QRegularExpression::CaseInsensitiveOption),
                          theirs, ours.size()});
    }
    return known.insert(locale.name(), words).value();
}
} // namespace

QString BoundDatePicker::withLocaleMonths(const QString &text, int *pos) const
{
    QString out = text;
    for (const MonthWord &word : monthWordsOf(locale())) {
        const QRegularExpressionMatch m = word.ours.match(out);
        if (!m.hasMatch())
            continue;
        // A three-letter word replaced by a four-letter one starting before a cursor at 6 moves
        // the cursor to 7. A cursor at or before the word's start stays put.
        if (pos && *pos > m.capturedStart())
            *pos += word.theirs.size() - word.oursSize;
        // Only the first occurrence of each month word is replaced.
        out.replace(m.capturedStart(), m.capturedLength(), word.theirs);
    }
    return out;
}

// --- BoundList -------------------------------------------------------------------------------

BoundList::~BoundList()
{
    // Both the selection connection and the row-source connections are dropped, so no lambda
    // capturing this runs after destruction.
    QObject::disconnect(m_selectionWatch);
    followRowSource(nullptr);
}

void BoundList::setRowSource(const QString &sql, const QString &listField, const QString &boundColumn,
                             const QVariantList &params)
{
    // An SQL source replaces any followed data control.
    followRowSource(nullptr);
    m_sql = sql;
    m_params = params;
    m_listField = listField;
    m_boundColumn = boundColumn;
    // The list is read at once. An SQL source is read again only through refreshList, never by
    // itself.
    refreshList();
}

void BoundList::setRowSource(DataControl *rowSource, const QString &listField, const QString &boundColumn)
{
    m_sql.clear();
    m_params.clear();
    m_listField = listField;
    m_boundColumn = boundColumn;
    followRowSource(rowSource);
    refreshList();
}

// Re-read the list whenever the source data control's rows change.
void BoundList::followRowSource(DataControl *rowSource)
{
    QObject::disconnect(m_refreshed);
    QObject::disconnect(m_rowsChanged);
    m_rowSource = rowSource;
    if (!rowSource)
        return;
    // No context object is given, so these connections last until disconnected explicitly; every
    // rebinding and the destructor do so.
    m_refreshed = QObject::connect(rowSource, &DataControl::refreshed, [this] { reloadFromRowSource(); });
    m_rowsChanged = QObject::connect(rowSource, &DataControl::rowsChanged, [this] { reloadFromRowSource(); });
}

void BoundList::reloadFromRowSource()
{
    try {
        fill(readDataControl(m_rowSource, m_listField, m_boundColumn));
    } catch (const DbError &e) {
        MostrarError(e);
    }
}

void BoundList::refreshList()
{
    if (m_rowSource)
        fill(readDataControl(m_rowSource, m_listField, m_boundColumn));
    else if (!m_sql.isEmpty())
        fill(readQuery(m_sql, m_params, m_listField, m_boundColumn));
}

void BoundList::fill(const Rows &rows)
{
    int found = -1;
    // The wanted value is looked for in the new rows, and the first match by sameBoundValue is
    // chosen. No match, or a Null wanted value, chooses nothing (-1).
    if (!Values::isNull(m_wanted)) {
        for (int i = 0; i < rows.size() && found < 0; ++i)
            if (sameBoundValue(rows.at(i).second, m_wanted))
                found = i;
    }
    // m_filling keeps selectionMoved from treating the refill as a user choice, which would
    // overwrite m_wanted and mark a change.
    m_filling = true;
    listReplace(rows, found);
    m_filling = false;
    const QVariant now = BoundText();
    // listChanged fires only when the bound value differs after the refill, for example when the
    // wanted row disappeared.
    if (!sameBoundValue(now, m_lastBoundText)) {
        m_lastBoundText = now;
        listChanged();
    }
}

QVariant BoundList::BoundText() const
{
    const int i = listChosen();
    return i >= 0 ? listValue(i) : QVariant();
}

void BoundList::setBoundText(const QVariant &value)
{
    int found = -1;
    // A Null or empty value chooses nothing, without searching.
    if (!sameBoundValue(value, QVariant())) {
        for (int i = 0; i < listCount() && found < 0; ++i)
            if (sameBoundValue(listValue(i), value))
                found = i;
    }
    listChoose(found);
    // Remembered even when not found, so a later fill selects it once the row appears.
    m_wanted = value;
}

void BoundList::loadValue(const QVariant &value)
{
    m_loading = true;
    setBoundText(value);
    m_loading = false;
    clearChanged();
}

QVariant BoundList::boundValue() const
{
    return BoundText();
}

void BoundList::selectionMoved()
{
    if (m_filling)
        return;
    const QVariant now = BoundText();
    // A user's choice, including choosing nothing, becomes the wanted value.
    m_wanted = now;
    // Choosing the same value again, or moving between two rows with equal values, raises nothing.
    if (sameBoundValue(now, m_lastBoundText))
        return;
    m_lastBoundText = now;
    markChanged();
    listChanged();
}

// --- DataCombo -------------------------------------------------------------------------------

namespace {
// Tells the combo which key is about to change its text.
class KeyWatcher : public QObject {
public:
    KeyWatcher(QObject *parent, std::function<void(const QKeyEvent *)> onKey)
        : QObject(parent), m_onKey(std::move(onKey)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress)
            m_onKey(static_cast<QKeyEvent *>(e));
        // Returns false so the key still reaches the line edit.
        return false;
    }
private:
    std::function<void(const QKeyEvent *)> m_onKey;
};
}

DataCombo::DataCombo(QWidget *parent)
    : QComboBox(parent)
{
    // The connection is kept so ~BoundList can cut it.
    m_selectionWatch = connect(this, &QComboBox::currentIndexChanged, this, [this] { selectionMoved(); });
}

void DataCombo::allowTyping()
{
    if (isEditable())
        return;
    setEditable(true);
    // NoInsert keeps typed text out of the item list. The completer is removed because
    // matchTypedText does the completing.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { matchTypedText(t); });
    lineEdit()->installEventFilter(new KeyWatcher(this, [this](const QKeyEvent *e) {
        // Records, before the text changes, whether the key removes text; the next textEdited
        // reads it once.
        m_deleting = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut);
    }));
}

void DataCombo::listChoose(int index)
{
    // Choosing none in an editable combo also empties the typed text, which setCurrentIndex(-1)
    // alone can leave in place.
    if (index < 0 && isEditable())
        lineEdit()->clear();
    setCurrentIndex(index);
}

void DataCombo::listReplace(const Rows &rows, int chosen)
{
    const QString typed = currentText();
    const bool hadItem = currentIndex() >= 0;
    clear();
    // The items go in together, the combo following one insertion rather than one per item.
    QList<QStandardItem *> items;
    items.reserve(rows.size());
    for (const auto &row : rows) {
        auto *item = new QStandardItem(row.first);
        if (row.second.isValid())
            item->setData(row.second, Qt::UserRole);
        items.append(item);
    }
    // The cast relies on the combo keeping its default QStandardItemModel. appendRows adds every
    // row in one insertion.
    static_cast<QStandardItemModel *>(model())->invisibleRootItem()->appendRows(items);
    // When nothing was chosen before or after the refill, the typed text is put back. The text of
    // an item that was chosen goes with the old list.
    setCurrentIndex(chosen);
    // Free text typed into the box survives a new list.
    if (chosen < 0 && !hadItem && isEditable() && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}

void DataCombo::matchTypedText(const QString &text)
{
    const bool deleting = m_deleting;
    m_deleting = false;
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QString item = itemText(i);
        // While deleting, only an exact match is chosen, so removing letters does not complete
        // again. While typing, the first item that starts with the text wins: "Ce" picks whichever
        // of "Centro" or "Cerro" comes first.
        if (deleting ? item.compare(text, Qt::CaseInsensitive) == 0
                     : (!text.isEmpty() && item.startsWith(text, Qt::CaseInsensitive)))
            found = i;
    }
    QLineEdit *edit = lineEdit();
    if (found < 0 || deleting) {
        // Nothing to complete: keep exactly what the user typed.
        const int cursor = edit->cursorPosition();
        if (currentIndex() != found)
            setCurrentIndex(found);
        if (edit->text() != text) {
            edit->setText(text);
            edit->setCursorPosition(cursor);
        }
        return;
    }
    if (currentIndex() != found)
        setCurrentIndex(found);
    // Complete the entry with the rest of the item, selected so that the next letter replaces it.
    const QString item = itemText(found);
    edit->setText(item);
    // A negative length selects backwards from the end. Typing "ce" against "Centro" shows
    // "Centro" with "ntro" selected and the cursor at 2.
    edit->setSelection(item.size(), -(item.size() - text.size()));
}

// --- DataList --------------------------------------------------------------------------------

DataList::DataList(QWidget *parent)
    : QListWidget(parent)
{
    // Single selection keeps BoundText to at most one row.
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_selectionWatch = connect(this, &QListWidget::currentRowChanged, this, [this] { selectionMoved(); });
}

QString DataList::Text() const
{
    const QListWidgetItem *item = currentItem();
    return item ? item->text() : QString();
}

QVariant DataList::listValue(int index) const
{
    const QListWidgetItem *it = item(index);
    // An index out of range gives an invalid value.
    return it ? it->data(Qt::UserRole) : QVariant();
}

void DataList::listReplace(const Rows &rows, int chosen)
{
    clear();
    for (const auto &row : rows) {
        auto *item = new QListWidgetItem(row.first, this);
        item->setData(Qt::UserRole, row.second);
    }
    // A chosen index of -1 leaves no current row.
    setCurrentRow(chosen);
}
