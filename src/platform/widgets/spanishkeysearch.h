#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;

// Letters typed over a combo or a list go to the next item whose text begins with them, accents and
// capitals not counting, as the lists are sorted (SpanishOrder): "rio" finds "Río Negro", "o" finds
// "Ómnibus en la puerta". Letters typed in quick succession make one text, a new text starts after the
// chosen item, and the same letter again goes on to the next item with it, as Qt's own keyboard search.
class SpanishKeySearch : public QObject {
    Q_OBJECT
public:
    // A combo that takes no free text; its drop-down list searches the same way.
    static void attach(QComboBox *combo);
    static void attach(QAbstractItemView *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit SpanishKeySearch(QObject *parent);
    void watchView();
    // The row to go to for `typed` in rows of `model`, from `current`; -1 when no item begins with it.
    int find(const QAbstractItemModel &model, int column, int current, const QString &typed);

    QComboBox *m_combo = nullptr;
    bool m_viewWatched = false;
    QAbstractItemView *m_list = nullptr;
    QString m_typed;
    QElapsedTimer m_lastKey;
};
