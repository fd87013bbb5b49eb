// The real dialogs behind the seam, as far as they can run without a user:
// Qt's own folder dialog chooses several folders at once.

#include "ui/shell/uiservices.h"

#include "testing/tempdir.h"

#include <QtCore/QDir>
#include <QtGui/QFileSystemModel>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QFileDialog>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace pyrax {
namespace {

TEST(FolderDialog, SeveralFoldersAreChosenAtOnce)
{
    testing::TTempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"one"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"two"_s));
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"three"_s));

    QFileDialog dialog(nullptr, u"Ordner wählen"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setDirectory(dir.path());
    AllowSeveralFolders(dialog);
    dialog.show();

    QAbstractItemView* list = nullptr;
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
        if (view->objectName() == QLatin1StringView("listView"))
            list = view;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* model = qobject_cast<QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex root = list->rootIndex();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) == 3; }, 10000));

    // Click "one", Ctrl+click "two", as a user picks them.
    const auto click = [&](const QString& name, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = model->index(dir.filePath(name));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            list->doItemsLayout();
            return !list->visualRect(index).isEmpty();
        }));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(index).center());
    };
    click(u"one"_s, Qt::NoModifier);
    click(u"two"_s, Qt::ControlModifier);
    QStringList chosen = dialog.selectedFiles();
    chosen.sort();
    EXPECT_EQ(chosen, QStringList({ dir.filePath(u"one"_s), dir.filePath(u"two"_s) }));
    static_cast<QDialog&>(dialog).accept(); // the dialog checks the folders as "Choose" does
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
} // namespace pyrax
