#include "settings/FontPicker.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QListView>

bool FontPicker::IsNoteFamily(const QString &family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return !systems.contains(QFontDatabase::Symbol)
        && (systems.contains(QFontDatabase::Latin) || systems.contains(QFontDatabase::Japanese));
}

void FontPicker::MakeNoteFontPicker(QFontDialog *dialog)
{
    // The effects group shares its row with the top of the sample box; hidden
    // outright, the row collapses and the sample with it.
    for (QGroupBox *group : dialog->findChildren<QGroupBox *>()) {
        if (group->findChildren<QCheckBox *>().isEmpty())
            continue;
        QSizePolicy policy = group->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        group->setSizePolicy(policy);
        group->hide();
    }

    // The family list is the dialog's first list (then styles, then sizes).
    // The dialog refills it whenever the writing system changes and selects
    // rows by their index in the full list, so rows are hidden, not removed.
    auto *families = dialog->findChild<QListView *>(QString(), Qt::FindDirectChildrenOnly);
    if (!families || !families->model())
        return;
    const auto hideOthers = [families] {
        QAbstractItemModel *model = families->model();
        for (int row = 0; row < model->rowCount(); ++row)
            families->setRowHidden(row, !IsNoteFamily(model->index(row, 0).data().toString()));
    };
    QObject::connect(families->model(), &QAbstractItemModel::modelReset, families, hideOthers);
    hideOthers();
}
