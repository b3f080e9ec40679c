#include "spanishkeysearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include "platform/spanishorder.h"

SpanishKeySearch::SpanishKeySearch(QObject *parent) : QObject(parent) {}

void SpanishKeySearch::attach(QComboBox *combo)
{
    if (combo->isEditable())
        return;
    auto *search = new SpanishKeySearch(combo);
    search->m_combo = combo;
    combo->installEventFilter(search);
}

void SpanishKeySearch::watchView()
{
    if (m_viewWatched)
        return;
    m_viewWatched = true;
    m_combo->view()->installEventFilter(this);
}

void SpanishKeySearch::attach(QAbstractItemView *list)
{
    auto *search = new SpanishKeySearch(list);
    search->m_list = list;
    list->installEventFilter(search);
}

bool SpanishKeySearch::eventFilter(QObject *, QEvent *event)
{
    // The drop-down list is made when it first opens (by a click or a key on the combo, or by a tool that
    // opens it, which adds it as the combo's child): it is watched from then on, and a combo never opened
    // builds none.
    if (m_combo && !m_viewWatched) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            watchView();
        else if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            QMetaObject::invokeMethod(this, &SpanishKeySearch::watchView, Qt::QueuedConnection); // not made yet
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QAbstractItemView *view = m_combo ? m_combo->view() : m_list;
    const int column = m_combo ? m_combo->modelColumn() : 0;
    const int current = m_combo ? m_combo->currentIndex() : view->currentIndex().row();
    const int row = find(*view->model(), column, current, text);
    if (row < 0 || row == current)
        return true;
    if (m_combo) {
        m_combo->setCurrentIndex(row);
        view->setCurrentIndex(view->model()->index(row, column));
    } else {
        view->setCurrentIndex(view->model()->index(row, column));
    }
    return true;
}

int SpanishKeySearch::find(const QAbstractItemModel &model, int column, int current, const QString &typed)
{
    const bool newText = !m_lastKey.isValid() || m_lastKey.elapsed() > QApplication::keyboardInputInterval();
    m_lastKey.start();
    m_typed = newText ? typed : m_typed + typed;
    // "aaa": the next item with an "a", as a single "a" typed again would.
    const bool sameLetter = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    const QString wanted = SpanishOrder::sortKey(sameLetter ? m_typed.left(1) : m_typed);
    const int rows = model.rowCount();
    const int start = current < 0 ? 0 : (newText || sameLetter) ? current + 1 : current;
    for (int i = 0; i < rows; ++i) {
        const int row = (start + i) % rows;
        if (SpanishOrder::sortKey(model.index(row, column).data().toString()).startsWith(wanted))
            return row;
    }
    return -1;
}
