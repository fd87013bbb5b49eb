/*
 * Implements the shared check-box look. The styler fills its gradients and borders with the
 * default theme. It then routes every OnChange of its parts, and the signals of the referenced
 * image list, into its one Changed signal. Helpers build the kit's check-mark image list and point
 * a checked/unchecked index set at its pictures.
 */
#include "kit/base/jqstyler.h"

namespace pyrax {

namespace {

void SetGradientColors(TjqGradient& gradient, QColor start, QColor end)
{
    gradient.SetStartColor(start);
    gradient.SetEndColor(end);
    gradient.SetHeightPerc(33);
    gradient.SetEnabled(true);
}

void SetBorder(TjqBorder& border)
{
    border.SetColor(QColor(183, 201, 208));
    border.SetRounded(true);
    border.SetEnabled(true);
}

} // namespace

void TjqImages::SetImageList(TImageList* value)
{
    FImageList = value;
    if (OnChange)
        OnChange();
}

QIcon TjqImages::GetIcon(int index) const
{
    if (!FImageList || !FImageList->IsValidIndex(index))
        return QIcon();
    return FImageList->Icon(index);
}

TjqCheckBoxStyler::TjqCheckBoxStyler(QObject* parent) : QObject(parent)
{
    // The theme is applied before the callbacks are wired, so building the styler emits no
    // Changed.
    ApplyDefaultTheme();
    const auto changed = [this] { emit Changed(); };
    FGradients.OnChange = changed;
    FBorders.OnChange = changed;
    FFonts.OnChange = changed;
    // Runs whenever a list is set. Qt::UniqueConnection keeps a list that is set again from being
    // connected twice.
    FImages.OnChange = [this] {
        if (TImageList* list = FImages.ImageList()) {
            // A list that goes away leaves the styler without pictures.
            connect(list, &QObject::destroyed, this, &TjqCheckBoxStyler::Changed, Qt::UniqueConnection);
            connect(list, &TImageList::Changed, this, &TjqCheckBoxStyler::Changed, Qt::UniqueConnection);
        }
        emit Changed();
    };
}

void TjqCheckBoxStyler::ApplyDefaultTheme()
{
    for (TjqGradients* set : { &FGradients.Checked(), &FGradients.Unchecked() }) {
        SetGradientColors(set->Inactive(), QColor(239, 243, 244), QColor(236, 240, 244));
        SetGradientColors(set->Active(), QColor(247, 250, 252), QColor(244, 244, 248));
        SetGradientColors(set->Disabled(), QColor(239, 243, 244), QColor(236, 240, 244));
    }
    for (TjqBorders* set : { &FBorders.Checked(), &FBorders.Unchecked() }) {
        SetBorder(set->Inactive());
        SetBorder(set->Active());
        SetBorder(set->Disabled());
    }
}

void TjqCheckBoxStyler::SetGradients(const TjqCheckboxGradients& value)
{
    // Changed is emitted once here for the whole copy.
    FGradients.Assign(value);
    emit Changed();
}

TImageList* CreateCheckMarkImages(QObject* owner)
{
    // The order of the Add calls fixes the indices 0 to 3 that UseCheckMarkImages relies on.
    TImageList* images = TImageList::ForDpi(16, owner);
    images->Add(QIcon(QStringLiteral(":/kit/check-off.svg")));
    images->Add(QIcon(QStringLiteral(":/kit/check-on.svg")));
    images->Add(QIcon(QStringLiteral(":/kit/check-off-disabled.svg")));
    images->Add(QIcon(QStringLiteral(":/kit/check-on-disabled.svg")));
    return images;
}

void UseCheckMarkImages(TCheckBoxIndices& indices)
{
    for (TIndices* set : { &indices.Unchecked(), &indices.Checked() }) {
        // Each checked picture sits one after its unchecked one: unchecked uses 0 and 2
        // (disabled), checked uses 1 and 3.
        const int offset = set == &indices.Checked() ? 1 : 0;
        set->SetInactive(offset);
        set->SetActive(offset);
        set->SetDisabled(2 + offset);
    }
}

} // namespace pyrax
