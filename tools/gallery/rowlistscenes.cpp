// Scenes of the row list views: the spin list, the line-filter list and the
// file-property filter list, each with several rows of different kinds.

#include "kit/dpi.h"
#include "kit/spinlistview.h"
#include "tools/gallery/gallery.h"

#include <QtWidgets/QVBoxLayout>

namespace pyrax::gallery {
namespace {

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
    view->ItemSettings().Caption1 = scene.Text("Spalte (alt)", "Column (old)");
    view->ItemSettings().Caption2 = scene.Text("Spalte (neu)", "Column (new)");
    view->UpdateLanguage();
    view->Last()->SetValue2(2);
    view->AddItem();
    view->AddItem()->SetValue1(12);
    columnOf(window.get())->addWidget(view);
    return window;
});

} // namespace
} // namespace pyrax::gallery
