// Scenes of the row list views: the spin list, the line-filter list and the
// file-property filter list, each with several rows of different kinds.

#include "kit/base/dpi.h"
#include "kit/buttons/basiclabel.h"
#include "kit/buttons/dropdownbutton.h"
#include "kit/rowlists/filterlistview.h"
#include "kit/rowlists/linefilterlistview.h"
#include "kit/rowlists/spinlistview.h"
#include "runtime/fileprops/fileproperties.h"
#include "tools/gallery/gallery.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax::gallery {
namespace {

// Constructing the layout with the window as parent installs it as the window's layout. The
// margins grow with the DPI through ScaleForDpi, like the window sizes below.
QVBoxLayout* columnOf(QWidget* window)
{
    auto* column = new QVBoxLayout(window);
    const int gap = ScaleForDpi(12);
    column->setContentsMargins(gap, gap, gap, gap);
    return column;
}

const TScene kSpinList("kit-spinlist-rows", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(470), ScaleForDpi(150));
    auto* view = new TVYXSpinListView(window.get());
    view->setObjectName(QStringLiteral("slvColumns"));
    // The captions take effect only through UpdateLanguage.
    view->ItemSettings().Caption1 = scene.Text("Spalte (alt)", "Column (old)");
    view->ItemSettings().Caption2 = scene.Text("Spalte (neu)", "Column (new)");
    view->UpdateLanguage();
    // The row that is last before any is added gets the second value 2. Of the two rows added
    // next, the later one gets the first value 12, so the rows show different values.
    view->Last()->SetValue2(2);
    view->AddItem();
    view->AddItem()->SetValue1(12);
    columnOf(window.get())->addWidget(view);
    return window;
});

// Builds the item by value; CreateAndAssign then makes the list's own item from it.
TFilterItem lineCondition(TCompareType type, TCharType charType, const QString& value, bool ignoreCase, bool wholeWords)
{
    TFilterItem item;
    item.SetCompareType(type);
    item.SetCharType(charType);
    item.SetValue(value);
    item.SetIgnoreCase(ignoreCase);
    item.SetWholeWordsOnly(wholeWords);
    return item;
}

// A text row with two terms and both switches, a character-type row, a
// pattern row and an emptiness row.
const TScene kLineFilterList("kit-linefilterlist-rows", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(470), ScaleForDpi(330));
    auto* view = new TVYXLineFilterListView(window.get());
    view->setObjectName(QStringLiteral("lflConditions"));
    TFilterItemList conditions;
    // The two terms are separated by CRLF and only whole words count. The next rows are a
    // character-type test on spaces, a pattern for a date followed by a semicolon, and a non-empty
    // test.
    conditions.Add(TFilterItem::CreateAndAssign(
        lineCondition(TCompareType::cmpContainsStr, TCharType::chtDigit,
                      scene.Text("Rechnung\r\nGutschrift", "Invoice\r\nCredit note"), false, true)));
    conditions.Add(TFilterItem::CreateAndAssign(
        lineCondition(TCompareType::cmpStartsNotType, TCharType::chtSpace, QString(), true, false)));
    conditions.Add(TFilterItem::CreateAndAssign(lineCondition(TCompareType::cmpMatchesRegex, TCharType::chtDigit,
                                                              QStringLiteral("^\\d{4}-\\d{2}-\\d{2};"), true, false)));
    conditions.Add(TFilterItem::CreateAndAssign(
        lineCondition(TCompareType::cmpIsNotEmpty, TCharType::chtDigit, QString(), true, false)));
    view->SetFilterItems(conditions);
    columnOf(window.get())->addWidget(view);
    return window;
});

// The operator menu of a row, open.
const TScene kLineFilterMenu("kit-linefilterlist-operator-menu", [](TSceneContext& scene) {
    // The view stays unfilled; the opener works on its first row.
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(470), ScaleForDpi(320));
    auto* view = new TVYXLineFilterListView(window.get());
    columnOf(window.get())->addWidget(view);
    scene.OpenPopup([view]() -> QWidget* {
        TBasicLabel* link = view->Item(0)->OperatorLink();
        // The menu opens at the link's lower left corner, turned into screen coordinates. The menu
        // is returned so the picture covers the window and the menu together.
        link->OpenMenuAt(link->mapToGlobal(QPoint(0, link->height())));
        return link->PopupMenu();
    });
    return window;
});

// The defaults, bytes and digits, serve the criteria that do not use a unit or character type.
fileprops::TFilterItem fileCriterion(TFileProperty property, TCompareType type, const QString& text = {},
                                     TSizeUnit unit = TSizeUnit::suByte, TCharType charType = TCharType::chtDigit)
{
    fileprops::TFilterItem item;
    item.SetFileProperty(property);
    item.SetCompareType(type);
    item.SetText(text);
    item.SetSizeUnit(unit);
    item.SetCharType(charType);
    return item;
}

// The entries the file filter window gives: properties, a separator and
// the reset entry.
void fillProperties(TFilterListView* view, const TSceneContext& scene)
{
    using P = TFileProperty;
    // Each property's enum value becomes its entry id. The reset entry uses id 0, after the
    // separator, and shows "Choose..." as its CbText. New rows start with the name property
    // through DefaultTextId.
    for (P p : { P::sokName, P::sokExtension, P::sokPath, P::sokSize, P::sokModificationDate, P::sokImageWidth,
                 P::sokIsFolder, P::sokHasNoExifData })
        view->DataList().Add(static_cast<int>(p), GetFilePropertyName(p));
    view->DataList().AddDelimiter();
    view->DataList().Add(0, scene.Text("Zurücksetzen", "Reset")).CbText = scene.Text("Wählen...", "Choose...");
    view->ItemSettings().DefaultTextId = static_cast<int>(P::sokName);
    view->UpdateLanguage();
}

// A text, a size, a date, a character type, a number with its unit and a
// yes/no criterion.
const TScene kFilterList("kit-filterlist-rows", [](TSceneContext& scene) {
    using P = TFileProperty;
    using C = TCompareType;
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(470), ScaleForDpi(640));
    auto* view = new TVYXFilter(window.get());
    view->setObjectName(QStringLiteral("fltCriteria"));
    fillProperties(view, scene);
    fileprops::TFilterItemList criteria;
    // Each criterion is copied into its own heap item for the list. The first size, 5000000000, is
    // in bytes, and the second is 2 megabytes, so two units are shown. The folder criterion has no
    // compare type (cmpUnknown).
    for (const fileprops::TFilterItem& item :
         { fileCriterion(P::sokExtension, C::cmpIsEqualToStr, QStringLiteral("txt|csv")),
           fileCriterion(P::sokSize, C::cmpGreaterThan, QStringLiteral("5000000000")),
           fileCriterion(P::sokSize, C::cmpLessThanOrEqual, QStringLiteral("2"), TSizeUnit::suMegaByte),
           fileCriterion(P::sokModificationDate, C::cmpGreaterThanOrEqual, QStringLiteral("20240301T083000")),
           fileCriterion(P::sokName, C::cmpStartsNotType, {}, TSizeUnit::suByte, TCharType::chtUpper),
           fileCriterion(P::sokImageWidth, C::cmpLessThan, QStringLiteral("1920")),
           fileCriterion(P::sokIsFolder, C::cmpUnknown) })
        criteria.Add(std::make_unique<fileprops::TFilterItem>(item));
    view->SetFilterItemList(criteria);
    columnOf(window.get())->addWidget(view);
    return window;
});

// The property menu of a fresh row, open.
const TScene kFilterListMenu("kit-filterlist-property-menu", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(470), ScaleForDpi(330));
    auto* view = new TVYXFilter(window.get());
    fillProperties(view, scene);
    // Clear drops all criteria; the property link of the view's first row opens the menu.
    view->Clear();
    columnOf(window.get())->addWidget(view);
    scene.OpenPopup([view]() -> QWidget* {
        TBasicLabel* link = view->Item(0)->PropertyLink();
        link->OpenMenuAt(link->mapToGlobal(QPoint(0, link->height())));
        return link->PopupMenu();
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
