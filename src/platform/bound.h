#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QVariant>

class DataControl;

// A control's link to a field of a data control. The data control loads the field's value into the
// control on every move and refresh; the control marks itself changed when the user edits it, and
// Update() writes the changed values.
class Binding {
public:
    Binding() = default;
    virtual ~Binding();
    void bind(DataControl *source, const QString &dataField);
    void unbind();
    DataControl *dataSource() const { return m_source; }
    QString dataField() const { return m_field; }

    virtual void loadValue(const QVariant &value) = 0; // shows a stored value (Null included)
    virtual QVariant boundValue() const = 0;           // the value Update() writes
    bool isChanged() const { return m_changed; }
    void clearChanged() { m_changed = false; }
protected:
    void markChanged();
    bool m_loading = false; // set while loadValue() runs, so that loading is not an edit
private:
    DataControl *m_source = nullptr;
    QString m_field;
    bool m_changed = false;
};

// Text box. An emptied box writes Null. It takes text of any length (the save refuses what its column
// cannot hold); limited with setMaxLength(), it says so when typed or pasted text does not fit.
class BoundTextBox : public QLineEdit, public Binding {
    Q_OBJECT
public:
    explicit BoundTextBox(QWidget *parent = nullptr);
    void loadValue(const QVariant &value) override;
    QVariant boundValue() const override;
};

// Multi-line text box. An emptied box writes Null; the save refuses what its column cannot hold.
class BoundMemo : public QPlainTextEdit, public Binding {
    Q_OBJECT
public:
    explicit BoundMemo(QWidget *parent = nullptr);
    void loadValue(const QVariant &value) override;
    QVariant boundValue() const override;
    QString text() const { return toPlainText(); }
    void setText(const QString &t) { setPlainText(t); }
};

// Check box over a yes/no column: writes 1 or 0, shows Null as unticked.
class BoundCheckBox : public QCheckBox, public Binding {
    Q_OBJECT
public:
    explicit BoundCheckBox(QWidget *parent = nullptr);
    void loadValue(const QVariant &value) override;
    QVariant boundValue() const override;
};

// Date picker (display format such as "d-MMM-yy", Spanish month names in three letters, as the value
// module writes them). It may show no date at all: then it writes Null. Choosing a date (or setDate) gives
// it one.
class BoundDatePicker : public QDateEdit, public Binding {
    Q_OBJECT
public:
    explicit BoundDatePicker(QWidget *parent = nullptr, const QString &format = QStringLiteral("dd/MM/yyyy"));
    void loadValue(const QVariant &value) override;
    QVariant boundValue() const override;
    bool hasDate() const;
    void setNoDate();
    void setValue(const QDate &d); // gives it a date and marks it changed, as a user choice does
protected:
    QString textFromDateTime(const QDateTime &dt) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
private:
    // The text with the months as Qt's own reading of typed text names them.
    QString withLocaleMonths(const QString &text, int *pos = nullptr) const;
    void watchCalendar();
    bool m_calendarWatched = false;
};

// What a data combo and a data list share: a row source (a query run on the shared connection, or another
// data control whose rows it follows), ListField shown, BoundColumn kept; BoundText is the bound column's
// value of the chosen row. When bound to a data field, it shows the row whose BoundColumn equals the field
// and writes BoundText back. The bound value asked for is chosen again whenever the list is re-read.
class BoundList : public Binding {
public:
    ~BoundList() override;
    // Loads the list now. Throws DbError when the query fails.
    void setRowSource(const QString &sql, const QString &listField, const QString &boundColumn,
                      const QVariantList &params = {});
    void setRowSource(DataControl *rowSource, const QString &listField, const QString &boundColumn);
    void refreshList();
    QString ListField() const { return m_listField; }
    QString BoundColumn() const { return m_boundColumn; }
    QVariant BoundText() const;               // Null when nothing is chosen
    void setBoundText(const QVariant &value); // chooses the row with that bound value, or none

    void loadValue(const QVariant &value) override;
    QVariant boundValue() const override;

protected:
    using Rows = QVector<QPair<QString, QVariant>>;
    // The control's items: how many, the bound value of one, the chosen one (-1: none).
    virtual int listCount() const = 0;
    virtual QVariant listValue(int index) const = 0;
    virtual int listChosen() const = 0;
    virtual void listChoose(int index) = 0;
    // Replaces the items by `rows` and chooses `chosen`.
    virtual void listReplace(const Rows &rows, int chosen) = 0;
    virtual void listChanged() = 0; // emits the control's changed()
    // The control calls it whenever its chosen item moved; the connection that does so ends with this part
    // of the control, before the widget part is torn down.
    void selectionMoved();
    QMetaObject::Connection m_selectionWatch;

private:
    void fill(const Rows &rows);
    void followRowSource(DataControl *rowSource);
    void reloadFromRowSource();
    QString m_sql;
    QVariantList m_params;
    QPointer<DataControl> m_rowSource;
    QMetaObject::Connection m_refreshed, m_rowsChanged;
    QString m_listField, m_boundColumn;
    QVariant m_lastBoundText;
    QVariant m_wanted;     // the bound value last asked for, chosen again when the list is re-read
    bool m_filling = false;
};

// Data combo: a drop-down list, so that no free text can be typed and then lost; typing a letter goes to
// the first item that begins with it. allowTyping() makes it take free text (a login name), typing
// completing the first item that begins with the typed text.
// changed() fires for every change of BoundText, user choice or code alike.
class DataCombo : public QComboBox, public BoundList {
    Q_OBJECT
public:
    explicit DataCombo(QWidget *parent = nullptr);
    void allowTyping();
    QString Text() const { return currentText(); }
signals:
    void changed();
protected:
    int listCount() const override { return count(); }
    QVariant listValue(int index) const override { return itemData(index); }
    int listChosen() const override { return currentIndex(); }
    void listChoose(int index) override;
    void listReplace(const Rows &rows, int chosen) override;
    void listChanged() override { emit changed(); }
private:
    void matchTypedText(const QString &text);
    bool m_deleting = false;  // the key being typed removes text: no completion then
};

// Data list. changed() fires for every change of BoundText, user choice or code alike.
class DataList : public QListWidget, public BoundList {
    Q_OBJECT
public:
    explicit DataList(QWidget *parent = nullptr);
    QString Text() const;
signals:
    void changed();
protected:
    int listCount() const override { return count(); }
    QVariant listValue(int index) const override;
    int listChosen() const override { return currentRow(); }
    void listChoose(int index) override { setCurrentRow(index); }
    void listReplace(const Rows &rows, int chosen) override;
    void listChanged() override { emit changed(); }
};
