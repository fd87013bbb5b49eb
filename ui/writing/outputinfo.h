#pragma once
// The output list (place "FormOutputInfo" on the tasks window's page
// "Ausgabe"): one row per file of the writing run with its target name and
// state, following the writing in the batches the output manager reports. It answers the writer's
// conflicts through the conflict window. Its column widths are kept in the
// settings.

#include "engine/events/messages.h"
#include "ui/shell/forminterfaces.h"
#include "ui/writing/outputconflict.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QWidget>

class QTreeView;

namespace pyrax {

class TOutputInfoList;

// The rows of a run's output list: row i shows item i's target name for the
// list's output type and its state text; a row whose item is gone is empty.
class TOutputListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `list` null: no rows ever.
    explicit TOutputListModel(const TOutputInfoList* list, QObject* parent = nullptr);

    // Shows `count` rows (the list's size when it was built).
    void SetRowCount(int count);
    // Rows `first` to `last` show their items' current states.
    void RowsChanged(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TOutputInfoList* FList;
    int FRowCount = 0;
};

class TFormOutputInfo : public QWidget, public IAmForm, public IReceiveMessages {
    Q_OBJECT
public:
    // Places itself on the tasks window's output page and takes the output
    // manager's conflict questions.
    explicit TFormOutputInfo(QWidget* parent = nullptr);
    ~TFormOutputInfo() override;

    TOutputListModel* Model() const { return FModel; }

    // MSG_OUTPUT_LIST_BUILT sets the rows; MSG_OUTPUT_STARTED follows the
    // run's files; MSG_SETTINGS_LOADED takes the column widths.
    void OnMessage(const TMsgInfo& msg) override;
    void AfterLanguageChanged() override;
    void StoreSettings(TSettings& settings) const override;

private:
    TConflictResponse AskConflict(const QString& targetFileName, const QString& errorText);

    TOutputListModel* FModel = nullptr;
    QTreeView* FLvInfo = nullptr;
    TConflictQuestions FQuestions;
};

// Registers the window's German texts.
void RegisterOutputInfoTexts();

} // namespace pyrax
