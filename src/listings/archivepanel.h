#pragma once
#include <QGroupBox>
#include <QVariant>
#include <limits>

class DataCombo;
class DataControl;
class QPushButton;

// The archive history of a listing (frame "Historicos"): a listing is archived while its archive table
// holds a row with its id. "Enviar a Historicos" begins that row (today, the employee, the login name),
// "Guardar" writes it with the cause chosen, "Cancelar" drops it, "Sacar de Historicos" deletes it. The
// panel writes at once, whatever the listing's own editing.
class ArchivePanel : public QGroupBox {
    Q_OBJECT
public:
    // The lowest access levels that may send a listing to the archive and take it out, as the panel
    // offers them when a listing is shown.
    struct Levels {
        long send = std::numeric_limits<long>::min();
        long takeOut = std::numeric_limits<long>::min();
    };
    ArchivePanel(const QString &archiveTable, const Levels &levels, QWidget *parent);

    DataControl *archiveRows() const { return m_rows; }
    DataControl *causes() const { return m_causes; }
    // Shows the archive state of a stored listing; a listing without id (not stored yet) hides the panel.
    // An archive row still pending for the previous listing is dropped.
    void showListing(const QVariant &inmuebleId);
    void hidePanel();
    bool archived() const;

    void enviar();
    void guardar();
    void cancelar();
    void sacar();

private:
    QPushButton *button(const char *name, const QString &caption, const QString &toolTip, void (ArchivePanel::*handler)());
    void setButtons(bool send, bool save, bool cancel, bool takeOut);
    void showStored(bool takeOutAllowed);

    QString m_table;
    Levels m_levels;
    QVariant m_listing;
    DataControl *m_rows;
    DataControl *m_causes;
    DataCombo *m_cause;
    QPushButton *m_send, *m_takeOut, *m_save, *m_cancel;
};
