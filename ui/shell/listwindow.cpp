/*
 * Builds the shared layout of the list report windows into a caller's QDialog and centres such a
 * dialog. BuildListWindow fills a dialog frame: the explanation label and a tree view over the
 * caller's model go into the frame's centre, and a close button goes into its bottom band. The
 * function hands back the view and the button so the caller can work with them. CentreOnMainWindow
 * can be called on any widget and moves it over the visible main window, or else over its screen's
 * free area.
 */
#include "ui/shell/listwindow.h"

#include "kit/base/accessibility.h"
#include "kit/base/dpi.h"
#include "kit/buttons/button.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "runtime/system/translation.h"
#include "ui/shell/dialogframe.h"
#include "ui/shell/formaccess.h"
#include "ui/shell/texttablemodel.h"

#include <QtGui/QScreen>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

namespace pyrax {
namespace {

// The close caption, kept as UTF-16 so the "ß" needs no source encoding; it is both registered and
// used through QString::fromUtf16.
constexpr const char16_t* kClose = u"Schließen";

} // namespace

void RegisterListWindowTexts()
{
    RegisterText(QString::fromUtf16(kClose));
}

TListWindowParts BuildListWindow(QDialog* dialog, const QString& caption, const QString& title, const QString& text,
                                 const char* listName, TTextTableModel* model)
{
    // Each build registers the shared texts before the caption is used, so callers need not call
    // RegisterListWindowTexts first.
    RegisterListWindowTexts();
    dialog->setWindowTitle(caption);
    // Only a close box: no help or context button.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog->setSizeGripEnabled(true);

    // The frame supplies Center with CenterLayout and Bottom with ButtonLayout; widgets parented
    // to them go with the dialog.
    const TDialogFrame frame = BuildDialogFrame(dialog, title);
    auto* explanation = new QLabel(text, frame.Center);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setWordWrap(true);
    frame.CenterLayout->addWidget(explanation);

    TListWindowParts parts;
    parts.List = new QTreeView(frame.Center);
    parts.List->setObjectName(QString::fromLatin1(listName));
    parts.List->setModel(model);
    // A flat list: no expand decoration at the root, and uniform rows let the view skip measuring
    // each row.
    parts.List->setRootIsDecorated(false);
    parts.List->setUniformRowHeights(true);
    // Paths keep their start and their file name when they are cut.
    parts.List->setTextElideMode(Qt::ElideMiddle);
    // Several rows can be selected at once, but never edited.
    parts.List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    parts.List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetTranslatedAccessibleName(parts.List, text);
    // The label shares its text with the list's accessible name, and as buddy it passes its
    // mnemonic's focus to the list.
    explanation->setBuddy(parts.List);
    // Stretch 1 gives the list all extra height when the dialog is resized by its size grip.
    frame.CenterLayout->addWidget(parts.List, 1);

    parts.Close = new TVYXButton(frame.Bottom);
    parts.Close->setObjectName(QStringLiteral("btnClose"));
    parts.Close->SetCaption(QString::fromUtf16(kClose));
    parts.Close->setMinimumWidth(ScaleForDpi(90));
    parts.Close->SetAutosize(true);
    parts.Close->SetDefault(true);
    frame.ButtonLayout->addWidget(parts.Close);
    // The button's Click accepts the dialog, so closing by the button ends with QDialog::Accepted.
    QObject::connect(parts.Close, &TMouseEventPanel::Click, dialog, &QDialog::accept);
    return parts;
}

void CentreOnMainWindow(QWidget* dialog)
{
    QRect area;
    // A hidden main window counts as none; the dialog's own screen then gives the area.
    if (const QWidget* main = Form(TFormId::fiMain); main && main->isVisible())
        area = main->frameGeometry();
    else if (const QScreen* screen = dialog->screen())
        area = screen->availableGeometry();
    // With neither, the area stays an empty QRect and the dialog keeps its position.
    if (!area.isValid())
        return;
    // Frame geometry is used on both sides, matching move(), which places the frame. Example: area
    // (0,0,1000×800) has centre (499,399); a 400×300 frame then gets top-left (300,250).
    QRect bounds = dialog->frameGeometry();
    bounds.moveCenter(area.center());
    dialog->move(bounds.topLeft());
}

} // namespace pyrax
